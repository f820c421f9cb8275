#include "game/data/SaveJson.h"

#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SupplySaveData.h"

#include <gtest/gtest.h>

using namespace Tallowgate;

namespace {

template <class T>
T Read(const char* json)
{
    return T::FromJson(SaveJson::Parse(json));
}

TEST(SaveJson, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored)
{
    // An older file without NewUnlockedId, and a member no record has.
    const auto guns = Read<GunBuildSaveData>(R"({"CurrentGunId": 3, "Colour": "red", "GunSaveDatas": {}})");
    EXPECT_EQ(guns.CurrentGunId, 3);
    EXPECT_EQ(guns.NextGunId, 2);
    EXPECT_EQ(guns.NewUnlockedId, -1);
    EXPECT_EQ(Read<PlayerSaveData>("{}"), PlayerSaveData{});
    const auto nested = Read<GunBuildSaveData>(R"({"GunSaveDatas": {"4": {}}})");
    EXPECT_EQ(nested.GunSaveDatas.Find(4)->value(), (GunSaveData{0, false, {}}));
}

TEST(SaveJson, NullDictionariesReadAsEmptyAndNullEntriesStayNull)
{
    const auto guns = Read<GunBuildSaveData>(R"({"GunSaveDatas": null})");
    EXPECT_EQ(guns.GunSaveDatas.Size(), 0u);
    const auto gun = Read<GunBuildSaveData>(R"({"GunSaveDatas": {"2": {"GunId": 2, "Attachments": null}, "3": null}})");
    EXPECT_EQ(gun.GunSaveDatas.Find(2)->value().Attachments.Size(), 0u);
    EXPECT_FALSE(gun.GunSaveDatas.Find(3)->has_value());
    const auto supply = Read<SupplySaveData>(R"({"GridAttachmentItems": {"0": {"Level": 2}, "1": null}})");
    EXPECT_EQ(supply.GetGridAttachmentItemData(0), AttachmentSaveData{2});
    EXPECT_TRUE(supply.GridAttachmentItems.Contains(1));
    EXPECT_EQ(supply.GetGridAttachmentItemData(1), std::nullopt);
}

TEST(SaveJson, KeysAreDecimalIntegersInFileOrder)
{
    const auto gun = Read<GunBuildSaveData>(R"({"GunSaveDatas": {"12": null, "-3": null, "0": null, "2147483647": null}})");
    EXPECT_EQ(gun.GunSaveDatas.Keys(), (std::vector<int>{12, -3, 0, 2147483647}));
}

TEST(SaveJson, DamageIsReportedWithThePlace)
{
    const struct {
        const char* Json;
        const char* Place;
    } cases[] = {
        {R"({"Money": "lots"})", "PlayerSaveData.Money is string"},
        {R"({"Money": 1.5})", "PlayerSaveData.Money is number"},
        {R"({"Money": 2147483648})", "outside 32 bits"},
        {R"({"Money": -2147483649})", "outside 32 bits"},
        {R"({"Money": 18446744073709551615})", "outside 32 bits"},
        {R"({"IsSpecialLevel": 1})", "PlayerSaveData.IsSpecialLevel is number"},
        {R"({"Money": null})", "PlayerSaveData.Money is null"},
        {R"([1, 2])", "PlayerSaveData is array"},
        {R"(null)", "PlayerSaveData is null"},
    };
    for (const auto& c : cases) {
        try {
            (void)Read<PlayerSaveData>(c.Json);
            ADD_FAILURE() << c.Json << ": accepted";
        } catch (const SaveFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Place), std::string::npos) << error.what();
        }
    }
}

TEST(SaveJson, DamageInsideDictionariesIsReportedWithTheKey)
{
    const struct {
        const char* Json;
        const char* Place;
    } cases[] = {
        {R"({"GunSaveDatas": {"one": null}})", R"(GunSaveDatas["one"]: the key is not a decimal)"},
        {R"({"GunSaveDatas": {"": null}})", "not a decimal"},
        {R"({"GunSaveDatas": {"-": null}})", "not a decimal"},
        {R"({"GunSaveDatas": {" 1": null}})", "not a decimal"},
        {R"({"GunSaveDatas": {"1.0": null}})", "not a decimal"},
        {R"({"GunSaveDatas": {"2147483648": null}})", "not a decimal 32-bit"},
        {R"({"GunSaveDatas": [1]})", "GunBuildSaveData.GunSaveDatas is array"},
        {R"({"GunSaveDatas": {"1": 5}})", R"(GunSaveDatas["1"] is number)"},
        {R"({"GunSaveDatas": {"1": {"Attachments": {"0": null}}}})", R"(["1"].Attachments["0"] is null)"},
        {R"({"GunSaveDatas": {"1": {"Unlocked": "yes"}}})", R"(["1"].Unlocked is string)"},
    };
    for (const auto& c : cases) {
        try {
            (void)Read<GunBuildSaveData>(c.Json);
            ADD_FAILURE() << c.Json << ": accepted";
        } catch (const SaveFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Place), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW((void)Read<SupplySaveData>(R"({"GridAttachmentItems": {"0": {"Level": true}}})"), SaveFormatError);
    EXPECT_THROW((void)SaveJson::Parse("{\"Money\": 12"), SaveFormatError);
}

TEST(SaveJson, WritesTheExactFileLayout)
{
    GunBuildSaveData guns;
    guns.GetGunSaveData(1).SetAttachmentLevel(0, 2);
    EXPECT_EQ(SaveJson::Dump(guns.ToJson()), "{\n"
                                             "  \"CurrentGunId\": 1,\n"
                                             "  \"NextGunId\": 2,\n"
                                             "  \"NewUnlockedId\": -1,\n"
                                             "  \"GunSaveDatas\": {\n"
                                             "    \"1\": {\n"
                                             "      \"GunId\": 1,\n"
                                             "      \"Unlocked\": true,\n"
                                             "      \"Attachments\": {\n"
                                             "        \"0\": 2\n"
                                             "      }\n"
                                             "    }\n"
                                             "  }\n"
                                             "}");
    SupplySaveData supply;
    supply.BuyTimes = 1;
    supply.SetGridAttachmentItemData(0, AttachmentSaveData{1});
    for (int position = 1; position <= 8; ++position) {
        supply.SetGridAttachmentItemData(position, std::nullopt);
    }
    std::string expected = "{\n  \"BuyTimes\": 1,\n  \"CurrentLevel\": 1,\n  \"GridAttachmentItems\": {\n"
                           "    \"0\": {\n      \"Level\": 1\n    },\n";
    for (int position = 1; position <= 8; ++position) {
        expected += "    \"" + std::to_string(position) + "\": null" + (position < 8 ? ",\n" : "\n");
    }
    expected += "  }\n}";
    EXPECT_EQ(SaveJson::Dump(supply.ToJson()), expected);
    EXPECT_EQ(SaveJson::Dump(GunBuildSaveData{}.ToJson()),
              "{\n  \"CurrentGunId\": 1,\n  \"NextGunId\": 2,\n  \"NewUnlockedId\": -1,\n  \"GunSaveDatas\": {}\n}");
}

}  // namespace
