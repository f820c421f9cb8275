/*
 * Tests how the save records are read from JSON and written to it. SaveJson::Parse turns text into
 * a JSON value, a record's FromJson fills its members from that, and ToJson with SaveJson::Dump
 * goes the other way. Bad input falls into two groups: a wrong type, an unreadable key or broken
 * text throws SaveFormatError with the place, while a readable value that makes no sense is
 * brought into range and noted in a warning list. Both FromJson and Parse accept that list as an
 * optional argument, and the two helpers differ only in whether they pass it.
 */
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
    // Reads without a warning list. Errors from either step reach the caller, which the damage
    // tests rely on.
    return T::FromJson(SaveJson::Parse(json));
}

TEST(SaveJson, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored)
{
    // An older file without NewUnlockedId, and a member no record has.
    const auto guns = Read<GunBuildSaveData>(R"({"CurrentGunId": 3, "Colour": "red", "GunSaveDatas": {}})");
    EXPECT_EQ(guns.CurrentGunId, 3);
    // The two members left out keep 2 and -1, the values of a new record.
    EXPECT_EQ(guns.NextGunId, 2);
    EXPECT_EQ(guns.NewUnlockedId, -1);
    EXPECT_EQ(Read<PlayerSaveData>("{}"), PlayerSaveData{});
    const auto nested = Read<GunBuildSaveData>(R"({"GunSaveDatas": {"4": {}}})");
    // An empty object is still an entry. Its GunId is the default 0 and isn't filled in from the
    // key 4.
    EXPECT_EQ(nested.GunSaveDatas.Find(4)->value(), (GunSaveData{0, false, {}}));
}

TEST(SaveJson, NullDictionariesReadAsEmptyAndNullEntriesStayNull)
{
    // A null dictionary and an empty one end up the same, but a null entry inside a dictionary is
    // kept as an entry without a value.
    const auto guns = Read<GunBuildSaveData>(R"({"GunSaveDatas": null})");
    EXPECT_EQ(guns.GunSaveDatas.Size(), 0u);
    const auto gun = Read<GunBuildSaveData>(R"({"GunSaveDatas": {"2": {"GunId": 2, "Attachments": null}, "3": null}})");
    EXPECT_EQ(gun.GunSaveDatas.Find(2)->value().Attachments.Size(), 0u);
    // Find returns a pointer to the stored optional, so an entry that is present but null is told
    // apart from one that is absent.
    EXPECT_FALSE(gun.GunSaveDatas.Find(3)->has_value());
    const auto supply = Read<SupplySaveData>(R"({"GridAttachmentItems": {"0": {"Level": 2}, "1": null}})");
    EXPECT_EQ(supply.GetGridAttachmentItemData(0), AttachmentSaveData{2});
    EXPECT_TRUE(supply.GridAttachmentItems.Contains(1));
    // The getter gives no value for a null cell; only Contains shows that the position is
    // recorded.
    EXPECT_EQ(supply.GetGridAttachmentItemData(1), std::nullopt);
}

TEST(SaveJson, KeysAreDecimalIntegersInFileOrder)
{
    const auto gun = Read<GunBuildSaveData>(R"({"GunSaveDatas": {"12": null, "-3": null, "0": null, "2147483647": null}})");
    // The order is that of the file, neither sorted by number nor by text. 2147483647 is the
    // largest key an int can hold.
    EXPECT_EQ(gun.GunSaveDatas.Keys(), (std::vector<int>{12, -3, 0, 2147483647}));
}

TEST(SaveJson, DamageIsReportedWithThePlace)
{
    // A fraction is refused, not rounded. The integers lie just past both ends of the 32-bit
    // range, and 18446744073709551615 is the largest unsigned 64-bit value, which would turn into
    // -1 if it were simply cut down to an int.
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
        // Written out instead of EXPECT_THROW because the message has to be examined too. The
        // failure line is reached only when nothing was thrown.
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
    // A key has to be a decimal integer from end to end: a lone minus, a leading space and 1.0 all
    // fail, and so does 2147483648, one more than an int holds. A null attachment level is damage
    // although a null gun entry is not, since a level is a plain number. The place includes the
    // keys on the way down, so the faulty entry can be found in a long file.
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
    // True is not taken for the number 1.
    EXPECT_THROW((void)Read<SupplySaveData>(R"({"GridAttachmentItems": {"0": {"Level": true}}})"), SaveFormatError);
    // Text that breaks off is refused by Parse itself, before any record is involved.
    EXPECT_THROW((void)SaveJson::Parse("{\"Money\": 12"), SaveFormatError);
}

TEST(SaveJson, WritesTheExactFileLayout)
{
    GunBuildSaveData guns;
    // Gun 1 is created by being asked for and starts unlocked, which is where the true in the
    // expected text comes from.
    guns.GetGunSaveData(1).SetAttachmentLevel(0, 2);
    // Compared as a whole string, so the member order, the two-space indent and the missing line
    // break at the end are all fixed by this test.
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
    // Cells set to no value are written as null and not left out, so all nine positions, 0 to 8,
    // appear in the file.
    for (int position = 1; position <= 8; ++position) {
        supply.SetGridAttachmentItemData(position, std::nullopt);
    }
    std::string expected = "{\n  \"BuyTimes\": 1,\n  \"CurrentLevel\": 1,\n  \"GridAttachmentItems\": {\n"
                           "    \"0\": {\n      \"Level\": 1\n    },\n";
    for (int position = 1; position <= 8; ++position) {
        // Each line but the last ends in a comma, so position 8 gets only the line break.
        expected += "    \"" + std::to_string(position) + "\": null" + (position < 8 ? ",\n" : "\n");
    }
    expected += "  }\n}";
    EXPECT_EQ(SaveJson::Dump(supply.ToJson()), expected);
    // An empty dictionary stays on one line as a pair of braces.
    EXPECT_EQ(SaveJson::Dump(GunBuildSaveData{}.ToJson()),
              "{\n  \"CurrentGunId\": 1,\n  \"NextGunId\": 2,\n  \"NewUnlockedId\": -1,\n  \"GunSaveDatas\": {}\n}");
}

// -----------------------------------------------------------------------------------------
// Values that make no sense are read into range, one warning each, the rest kept

template <class T>
T ReadWarned(const char* json, SaveWarnings& warnings)
{
    // Both steps are given the same list, so what the parse notices and what the record notices
    // arrive together, in the order found.
    return T::FromJson(SaveJson::Parse(json, &warnings), &warnings);
}

TEST(SaveJson, PlayerValuesOutsideTheirRangeAreReadIntoIt)
{
    // Money may not go below 0 and the levels not below 1. Only the offending member changes: with
    // Money -5 and GameLevel 4, Money becomes 0 and the 4 stays. When a member is repeated the
    // last one counts, so 10 followed by 20 reads as 20.
    const struct {
        const char* Json;
        PlayerSaveData Expected;
        const char* Warning;
    } cases[] = {
        {R"({"Money": -5, "GameLevel": 4})", {0, 4, 1, 1, 1, false}, "PlayerSaveData.Money is -5, below 0; read as 0"},
        {R"({"Money": -2147483648})", {0, 1, 1, 1, 1, false}, "PlayerSaveData.Money is -2147483648"},
        {R"({"Money": 2147483647, "GameLevel": 0})", {2147483647, 1, 1, 1, 1, false}, "PlayerSaveData.GameLevel is 0"},
        {R"({"RegularGameLevel": 0, "Money": 9})", {9, 1, 1, 1, 1, false}, "PlayerSaveData.RegularGameLevel is 0"},
        {R"({"SpecialGameLevel": -3})", {0, 1, 1, 1, 1, false}, "PlayerSaveData.SpecialGameLevel is -3"},
        {R"({"MaxCrateLevel": -1, "IsSpecialLevel": true})", {0, 1, 1, 1, 1, true}, "PlayerSaveData.MaxCrateLevel is -1"},
        {R"({"Money": 10, "Money": 20})", {20, 1, 1, 1, 1, false}, R"(the member "Money" appears more than once)"},
    };
    for (const auto& c : cases) {
        SaveWarnings warnings;
        EXPECT_EQ(ReadWarned<PlayerSaveData>(c.Json, warnings), c.Expected) << c.Json;
        // Stops here when the count is wrong, since warnings[0] doesn't exist in an empty list.
        ASSERT_EQ(warnings.size(), 1u) << c.Json;
        EXPECT_NE(warnings[0].find(c.Warning), std::string::npos) << warnings[0];
    }
    // Values exactly on the limit, Money 0 and GameLevel 1, are in range and raise no warning.
    SaveWarnings none;
    (void)ReadWarned<PlayerSaveData>(R"({"Money": 0, "GameLevel": 1, "MaxCrateLevel": 8})", none);
    EXPECT_TRUE(none.empty());
}

TEST(SaveJson, GunAndSupplyValuesOutsideTheirRangeAreReadIntoIt)
{
    SaveWarnings warnings;
    const auto guns = ReadWarned<GunBuildSaveData>(
        R"({"CurrentGunId": 3, "GunSaveDatas": {"3": {"GunId": 5, "Unlocked": true, "Attachments": {"0": -2, "1": 4}},
                                                "4": {"GunId": 4}, "1": null, "01": {"GunId": 1}}})",
        warnings);
    EXPECT_EQ(guns.CurrentGunId, 3);
    const GunSaveData& gun = guns.GunSaveDatas.Find(3)->value();
    EXPECT_EQ(gun.GunId, 3);  // the key names the gun
    EXPECT_TRUE(gun.Unlocked);
    // The level -2 is raised to 0 and its neighbour 4 is left alone.
    EXPECT_EQ(*gun.Attachments.Find(0), 0);
    EXPECT_EQ(*gun.Attachments.Find(1), 4);
    EXPECT_EQ(guns.GunSaveDatas.Find(1)->value().GunId, 1);  // "01" repeats key 1: the last one is read
    // Keys are compared as numbers, so 01 fills the entry that 1 had already opened. The value is
    // the later one, the place in the order the earlier one.
    EXPECT_EQ(guns.GunSaveDatas.Keys(), (std::vector<int>{3, 4, 1}));
    // One warning for each thing changed: the id that disagrees with its key, the negative level
    // and the repeated key. The null entry itself is no reason for one.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find(R"(GunSaveDatas["3"].GunId is 5, not the key of its entry; read as 3)"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find(R"(GunSaveDatas["3"].Attachments["0"] is -2, below 0)"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("GunSaveDatas: the key 1 appears more than once"), std::string::npos) << warnings[2];

    warnings.clear();
    const auto supply = ReadWarned<SupplySaveData>(
        R"({"BuyTimes": -7, "CurrentLevel": 0,
            "GridAttachmentItems": {"0": {"Level": 2}, "2000000000": {"Level": 9}, "-1": null, "8": {"Level": -4}}})",
        warnings);
    EXPECT_EQ(supply.BuyTimes, 0);
    EXPECT_EQ(supply.NextPrice(), 0);  // no negative price
    EXPECT_EQ(supply.CurrentLevel, 1);
    // Positions 2000000000 and -1 are dropped altogether, while 8 is the last valid cell and
    // stays, with its level raised from -4 to 0.
    EXPECT_EQ(supply.GridAttachmentItems.Keys(), (std::vector<int>{0, 8}));
    EXPECT_EQ(supply.GetGridAttachmentItemData(0), AttachmentSaveData{2});
    EXPECT_EQ(supply.GetGridAttachmentItemData(8), AttachmentSaveData{0});
    // Two for the plain members, two for the positions off the grid, one for the level. A dropped
    // null entry is reported like any other.
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(warnings[0].find("SupplySaveData.BuyTimes is -7, below 0"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("SupplySaveData.CurrentLevel is 0, below 1"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find(R"(GridAttachmentItems["2000000000"]: the key is outside 0 to 8; read as not on the grid)"),
              std::string::npos)
        << warnings[2];
    EXPECT_NE(warnings[3].find(R"(GridAttachmentItems["-1"]: the key is outside 0 to 8)"), std::string::npos);
    EXPECT_NE(warnings[4].find(R"(GridAttachmentItems["8"].Level is -4)"), std::string::npos) << warnings[4];
}

TEST(SaveJson, ReadingIntoRangeIsStableAcrossASaveAndALoad)
{
    // What a load made of a file must be what the next load makes of the file it saves.
    const char* files[] = {
        R"({"GunSaveDatas": {"4": {}, "5": {"GunId": 6}}})",
        R"({"GridAttachmentItems": {"0": {}, "9": {"Level": 1}}, "BuyTimes": -1})",
    };
    // Every text is read as both records. The one that has no such members ignores them and keeps
    // its defaults, which must survive the round trip as well.
    for (const char* json : files) {
        const auto guns = GunBuildSaveData::FromJson(SaveJson::Parse(json));
        // Compares the first reading with a reading of its own output, not with the original text,
        // which may hold values the first reading changed.
        EXPECT_EQ(GunBuildSaveData::FromJson(guns.ToJson()), guns) << json;
        const auto supply = SupplySaveData::FromJson(SaveJson::Parse(json));
        EXPECT_EQ(SupplySaveData::FromJson(supply.ToJson()), supply) << json;
    }
}

}  // namespace
