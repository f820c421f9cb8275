/*
 * Tests the save manager as a component in a world: how it becomes the one instance that records
 * save through, how it reacts to crate events, and where it takes its folder and key from. Records
 * don't hold a path; Save goes to the current instance, which writes into that store's folder. The
 * cipher, the instance, the event manager and the application data path are shared by the whole
 * process, so tests that change the cipher or the path have to put them back.
 */
#include "game/data/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Application.h"
#include "engine/scene/Content.h"
#include "tests/game/data/SaveTestSupport.h"

#include <gtest/gtest.h>

using namespace Tallowgate;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    // The key is process-wide and two tests clear it, so it is set both before and after each
    // test.
    void SetUp() override { SaveTest::UseTestCipher(); }
    void TearDown() override { SaveTest::UseTestCipher(); }

    // No settings are passed here, so this store depends on the shared cipher being configured.
    [[nodiscard]] PlayerSaveData Reloaded() const { return SaveStore(m_Folder.Path()).Get<PlayerSaveData>(); }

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
    // The check for the instance comes after a tick, which lets the world carry out the
    // destruction.
    m_World.Tick(1.0f / 60.0f);
    // The instance doesn't fall back to the first store, although that one is still alive.
    EXPECT_EQ(SaveManager::Instance(), nullptr);
    engine::LogCapture log;
    PlayerSaveData orphan;
    // This record belongs to no store. Resetting the mark also saves, and with no instance the
    // save ends in a log message and not a crash.
    orphan.ResetSpecialLevel();
    EXPECT_TRUE(log.Contains("PlayerSaveData.Save: no save store exists"));
}

TEST_F(SaveManagerTest, RecordsSaveThroughTheInstanceIntoItsFolder)
{
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    PlayerSaveData& player = store.GetPlayerSaveData();
    // Both getters have to return the same object; with two copies, a change made through one
    // would be missing when the other is saved.
    EXPECT_EQ(&store.GetSaveData<PlayerSaveData>(), &player);
    player.Money = 300;
    player.Save();
    EXPECT_EQ(Reloaded().Money, 300);

    // UnlockGun saves by itself, whereas setting a grid cell needs the explicit Save that follows.
    store.GetGunBuildSaveData().UnlockGun(2);
    store.GetSupplySaveData().SetGridAttachmentItemData(3, AttachmentSaveData{2});
    store.GetSupplySaveData().Save();
    EXPECT_EQ(SaveStore(m_Folder.Path()).Get<GunBuildSaveData>(), store.GetGunBuildSaveData());
    EXPECT_EQ(SaveStore(m_Folder.Path()).Get<SupplySaveData>(), store.GetSupplySaveData());
}

TEST_F(SaveManagerTest, AMergedCrateRaisesTheHighestCrateLevelWhileEnabled)
{
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    // Nothing here calls the record: the store hears the event, raises the maximum from 1 to 2 and
    // saves it.
    EventManager::Instance().Broadcast(CrateLevelUpEvent{2});
    EXPECT_EQ(Reloaded().MaxCrateLevel, 2);
    EventManager::Instance().Broadcast(CrateLevelUpEvent{8});
    EXPECT_EQ(Reloaded(), (PlayerSaveData{0, 1, 1, 1, 8, true}));

    // A disabled store doesn't react, so 9 is ignored and the maximum stays at 8. The same event
    // counts once the store is enabled again.
    store.SetEnabled(false);
    EventManager::Instance().Broadcast(CrateLevelUpEvent{9});
    EXPECT_EQ(store.GetPlayerSaveData().MaxCrateLevel, 8);
    store.SetEnabled(true);
    EventManager::Instance().Broadcast(CrateLevelUpEvent{9});
    EXPECT_EQ(Reloaded().MaxCrateLevel, 9);
}

TEST_F(SaveManagerTest, AStoreFromATemplateUsesTheApplicationDataFolder)
{
    const std::filesystem::path previous = engine::Application::PersistentDataPath();
    engine::Application::SetPersistentDataPath(m_Folder.Path());
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>();
    // Put back before the check, which also shows that the store keeps the folder it took when it
    // was created.
    engine::Application::SetPersistentDataPath(previous);
    EXPECT_EQ(store.DataFolder(), m_Folder.Path());
}

TEST_F(SaveManagerTest, ReadsTheKeyFromTheContentSettings)
{
    // Without this the key set in SetUp would still be there, and the test would pass even if the
    // content settings were never read.
    SimpleAESEncryption::Clear();
    m_World.SetContent(std::make_shared<engine::Content>(SaveTest::DataFile("content")));
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.good.json"), m_Folder / "PlayerSaveData.json");
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_TRUE(SimpleAESEncryption::IsConfigured());
    EXPECT_EQ(store.GetPlayerSaveData().Money, 1234);
}

TEST_F(SaveManagerTest, WithoutAKeyTheFilesAreLeftAlone)
{
    // No key and, unlike the test above, no content to read one from.
    SimpleAESEncryption::Clear();
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.good.json"), m_Folder / "PlayerSaveData.json");
    engine::LogCapture log;
    SaveManager& store = m_World.CreateObject("store").AddComponent<SaveManager>(m_Folder.Path());
    EXPECT_TRUE(log.Contains("no content folder, so no save key and IV"));
    // The file exists but can't be decrypted, so the record holds defaults. Saving them would
    // destroy the player's 1234 in Money, hence the refusal below.
    EXPECT_EQ(store.GetPlayerSaveData(), PlayerSaveData{});
    store.GetPlayerSaveData().Save();
    EXPECT_TRUE(log.Contains("not written"));
    SaveTest::UseTestCipher();  // a key that comes too late still must not let defaults replace the file
    store.GetPlayerSaveData().Save();
    // The single name shows that no renamed copy or temporary file was left beside the save, and
    // the byte comparison shows that the save itself is unchanged.
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json"}));
    EXPECT_EQ(SaveTest::ReadBytes(m_Folder / "PlayerSaveData.json"),
              SaveTest::ReadBytes(SaveTest::DataFile("PlayerSaveData.good.json")));
}

}  // namespace
