#include "game/data/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Content.h"
#include "game/data/DataManager.h"
#include "game/data/SaveFormatError.h"
#include "tests/game/data/SaveTestSupport.h"

#include <gtest/gtest.h>

using namespace Tallowgate;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SaveTest::UseTestCipher(m_World); }
    [[nodiscard]] SaveSettings& WorldSettings() { return m_World.Services().Get<SaveSettings>(); }

    [[nodiscard]] PlayerSaveData Reloaded() const { return SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<PlayerSaveData>(); }

    SaveTest::Folder m_Folder;
    engine::World m_World;
};

TEST_F(SaveManagerTest, TheLatestStoreIsTheInstanceUntilItIsDestroyed)
{
    SaveTest::Folder otherFolder;
    engine::SceneObject& first = m_World.CreateObject("first");
    SaveManager& firstStore = first.AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_EQ(SaveManager::Instance(), &firstStore);
    engine::SceneObject& second = m_World.CreateObject("second");
    SaveManager& secondStore = second.AddComponent<SaveManager>(otherFolder.Path());
    EXPECT_EQ(SaveManager::Instance(), &secondStore);  // replaced, and the first one stays alive

    m_World.Destroy(second);
    m_World.Tick(1.0f / 60.0f);
    EXPECT_EQ(SaveManager::Instance(), nullptr);
    engine::LogCapture log;
    PlayerSaveData orphan;
    orphan.ResetSpecialLevel();
    EXPECT_TRUE(log.Contains("PlayerSaveData.Save: no save store exists"));
}

TEST_F(SaveManagerTest, RecordsSaveThroughTheInstanceIntoItsFolder)
{
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    PlayerSaveData& player = store.GetPlayerSaveData();
    EXPECT_EQ(&store.GetSaveData<PlayerSaveData>(), &player);
    player.Money = 300;
    player.Save();
    EXPECT_EQ(Reloaded().Money, 300);

    store.GetGunBuildSaveData().UnlockGun(2);
    store.GetSupplySaveData().SetGridAttachmentItemData(3, AttachmentSaveData{2});
    store.GetSupplySaveData().Save();
    EXPECT_EQ(SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<GunBuildSaveData>(), store.GetGunBuildSaveData());
    EXPECT_EQ(SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<SupplySaveData>(), store.GetSupplySaveData());
}

TEST_F(SaveManagerTest, AMergedCrateRaisesTheHighestCrateLevelWhileEnabled)
{
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EventManager::Instance().Broadcast(CrateLevelUpEvent{2});
    EXPECT_EQ(Reloaded().MaxCrateLevel, 2);
    EventManager::Instance().Broadcast(CrateLevelUpEvent{8});
    EXPECT_EQ(Reloaded(), (PlayerSaveData{0, 1, 1, 1, 8, true}));

    store.SetEnabled(false);
    EventManager::Instance().Broadcast(CrateLevelUpEvent{9});
    EXPECT_EQ(store.GetPlayerSaveData().MaxCrateLevel, 8);
    store.SetEnabled(true);
    EventManager::Instance().Broadcast(CrateLevelUpEvent{9});
    EXPECT_EQ(Reloaded().MaxCrateLevel, 9);
}

TEST_F(SaveManagerTest, AStoreFromATemplateUsesTheApplicationDataFolder)
{
    m_World.Services().Get<engine::DataFolder>().SetPath(m_Folder.Path());
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>();
    EXPECT_EQ(store.DataFolder(), m_Folder.Path());
}

TEST_F(SaveManagerTest, ReadsTheKeyFromTheContentSettings)
{
    WorldSettings() = {};
    m_World.SetContent(std::make_shared<engine::Content>(SaveTest::DataFile("content")));
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.good.json"), m_Folder / "PlayerSaveData.json");
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_EQ(WorldSettings().SaveKey.size(), SaveSettings::k_KeyLength) << "the world keeps the loaded key";
    EXPECT_EQ(store.GetPlayerSaveData().Money, 1234);
}

TEST_F(SaveManagerTest, WithoutAKeyTheFilesAreLeftAlone)
{
    WorldSettings() = {};
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.good.json"), m_Folder / "PlayerSaveData.json");
    engine::LogCapture log;
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_TRUE(log.Contains("no content folder, so no save key and IV"));
    EXPECT_EQ(store.GetPlayerSaveData(), PlayerSaveData{});
    store.GetPlayerSaveData().Save();
    EXPECT_TRUE(log.Contains("not written"));
    SaveTest::UseTestCipher(m_World);  // a key that comes too late still must not let defaults replace the file
    store.GetPlayerSaveData().Save();
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json"}));
    EXPECT_EQ(SaveTest::ReadBytes(m_Folder / "PlayerSaveData.json"),
              SaveTest::ReadBytes(SaveTest::DataFile("PlayerSaveData.good.json")));
}

TEST_F(SaveManagerTest, AnUnknownCurrentGunIsReadAsTheLowestGunOnceTheTablesAreThere)
{
    GunBuildSaveData saved;
    saved.CurrentGunId = 42;
    saved.GetGunSaveData(2).Unlocked = true;
    SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Store(&saved);

    m_World.SetContent(std::make_shared<engine::Content>(SaveTest::DataFile("../csv/content")));
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_EQ(store.GetGunBuildSaveData().CurrentGunId, 42);  // no guns table yet: left alone
    engine::LogCapture log;
    DataManager& tables = m_World.CreateObject("tables").AddComponent<DataManager>();
    ASSERT_EQ(tables.AllGunIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(store.GetGunBuildSaveData().CurrentGunId, 1);
    EXPECT_EQ(log.Count("GunBuildSaveData.CurrentGunId is 42"), 1);
    EXPECT_TRUE(store.GetGunBuildSaveData().GunSaveDatas.Find(2)->value().Unlocked);  // the rest is kept
}

TEST_F(SaveManagerTest, AFileWithValuesOutOfRangeLoadsWithAWarningNamingFileAndMember)
{
    SaveTest::WriteBytes(m_Folder / "PlayerSaveData.json",
                         SimpleAESEncryption::AESEncryption(R"({"Money": -300, "GameLevel": 6, "RegularGameLevel": 0})", SaveTest::TestSettings()));
    engine::LogCapture log;
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_EQ(store.GetPlayerSaveData(), (PlayerSaveData{0, 6, 1, 1, 1, false}));
    const std::string file = "Save file '" + (m_Folder / "PlayerSaveData.json").string() + "': ";
    EXPECT_EQ(log.Count(file + "PlayerSaveData.Money is -300"), 1);
    EXPECT_EQ(log.Count(file + "PlayerSaveData.RegularGameLevel is 0"), 1);
    EXPECT_FALSE(log.Contains("damaged"));
}

}  // namespace

namespace {

TEST(SaveManagerWorlds, TwoWorldsKeepTheirOwnDataFolderAndKey)
{
    const SaveSettings otherKey{"AnotherKeyAnotherKeyAnotherKey!!", "another iv 16 ch"};
    SaveTest::Folder folderA;
    SaveTest::Folder folderB;
    engine::World a;
    engine::World b;
    a.Services().Get<engine::DataFolder>().SetPath(folderA.Path());
    b.Services().Get<engine::DataFolder>().SetPath(folderB.Path());
    SaveTest::UseTestCipher(a);
    b.Services().Get<SaveSettings>() = otherKey;
    SaveManager& storeA = a.CreateObject("store").AddComponent<SaveManager>();
    SaveManager& storeB = b.CreateObject("store").AddComponent<SaveManager>();

    PlayerSaveData recordA;
    recordA.Money = 10;
    PlayerSaveData recordB;
    recordB.Money = 20;
    storeA.SavePlayerSaveData(&recordA);
    storeB.SavePlayerSaveData(&recordB);

    EXPECT_EQ(folderA.Names(), (std::set<std::string>{"PlayerSaveData.json"}));
    EXPECT_EQ(folderB.Names(), (std::set<std::string>{"PlayerSaveData.json"}));
    EXPECT_EQ(SaveStore(folderA.Path(), SaveTest::TestSettings()).Get<PlayerSaveData>().Money, 10);
    EXPECT_EQ(SaveStore(folderB.Path(), otherKey).Get<PlayerSaveData>().Money, 20) << "written with its world's key";
    EXPECT_THROW((void)SaveStore::DecodeText(SaveTest::ReadBytes(folderB / "PlayerSaveData.json"), SaveTest::TestSettings()),
                 SaveFormatError);
}

}  // namespace
