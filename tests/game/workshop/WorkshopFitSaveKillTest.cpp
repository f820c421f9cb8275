// A move between the merge grid and the gun under a kill at a random moment: a child plays
// the shipped workshop, dragging crates from the grid into the pistol's slots, out of them
// onto the grid, between slots and onto equal crates on either side, until it is killed.
// Such a move writes the grid's file and the gun's file; whatever the moment of the kill,
// the two files read back afterwards hold exactly the crate value they held before (two
// crates of a level are worth one of the next), so no crate was lost or doubled.
#include "game/core/GameMain.h"
#include "game/core/GameTypes.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SaveStore.h"
#include "game/data/SupplySaveData.h"
#include "game/runner/GunLoadController.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"
#include "support/GameTestWorld.h"
#include "support/RunApp.h"
#include "support/WorkshopFinger.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>  // Required for: waitpid() of the child killed while saving
#include <unistd.h>    // Required for: fork(), pipe(), usleep()
#include <vector>

namespace {

using Tallowgate::MergeController;
using Levels = std::map<int, int>;  // cell or slot index -> crate level

constexpr int k_Pistol = 1;
const Levels k_StartGrid{{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 3}, {6, 3}};
const Levels k_StartSlots{{0, 1}, {1, 2}, {2, 3}};  // barrel 1-4, sight 2-6, the third 3 up

int ValueOf(const Levels& levels)
{
    int value = 0;
    for (const auto& [place, level] : levels) {
        value += level > 0 ? 1 << (level - 1) : 0;
    }
    return value;
}

class WorkshopFitSaveKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_World.World().Services().Get<engine::DataFolder>().SetPath(m_Data);
        {
            Tallowgate::SaveStore store = SavedStore();
            auto& supply = store.Get<Tallowgate::SupplySaveData>();
            for (const auto& [cell, level] : k_StartGrid) {
                supply.SetGridAttachmentItemData(cell, Tallowgate::AttachmentSaveData{level});
            }
            auto& guns = store.Get<Tallowgate::GunBuildSaveData>();
            for (const auto& [slot, level] : k_StartSlots) {
                guns.GetGunSaveData(k_Pistol).SetAttachmentLevel(slot, level);
            }
            ASSERT_TRUE(store.Store(&supply));
            ASSERT_TRUE(store.Store(&guns));
        }
        (void)engine::Instantiate(m_World.World(), "GameMain");
        m_World.Tick();
        ASSERT_EQ(Tallowgate::GameMain::Existing()->CurrentState(), Tallowgate::States::GunBuild);
        m_World.TickSeconds(1.0f);
        ASSERT_NE(MergeController::Instance(), nullptr);
        ASSERT_NE(Gun(), nullptr);
        ASSERT_EQ(Gun()->AttachmentSlots().size(), k_StartSlots.size());
    }
    void TearDown() override { std::filesystem::remove_all(m_Data); }

    static MergeController& Grid() { return *MergeController::Instance(); }
    static Tallowgate::GunBuilder* Gun() { return Tallowgate::GunLoadController::Instance()->CurrentGunBuilder(); }

    [[nodiscard]] Tallowgate::SaveStore SavedStore()
    {
        const auto settings = Tallowgate::SaveSettings::LoadFromFile(
            m_World.World().GetContent().Resolve(std::string(Tallowgate::SaveManager::k_SettingsFile)));
        return Tallowgate::SaveStore(m_Data, settings);
    }
    // The crate value the two files hold, read as the game reads them at its next start.
    [[nodiscard]] int SavedValue()
    {
        Tallowgate::SaveStore store = SavedStore();
        Levels grid;
        const auto& supply = store.Get<Tallowgate::SupplySaveData>();
        for (int p = 0; p < MergeController::k_ItemCount; ++p) {
            if (const auto record = supply.GetGridAttachmentItemData(p)) {
                grid[p] = record->Level;
            }
        }
        int value = ValueOf(grid);
        auto& guns = store.Get<Tallowgate::GunBuildSaveData>();
        for (const int id : guns.GunSaveDatas.Keys()) {
            if (const auto* gun = guns.GunSaveDatas.Find(id); gun != nullptr && *gun) {
                for (const int slot : (*gun)->Attachments.Keys()) {
                    value += ValueOf({{slot, *(*gun)->Attachments.Find(slot)}});
                }
            }
        }
        return value;
    }
    // Whether the grid's file still carries the slot levels of an unfinished move.
    [[nodiscard]] bool FileHasPendingFit()
    {
        const auto settings = Tallowgate::SaveSettings::LoadFromFile(
            m_World.World().GetContent().Resolve(std::string(Tallowgate::SaveManager::k_SettingsFile)));
        std::string text;
        (void)engine::AtomicFile::ReadAll(std::filesystem::path(m_Data) / "SupplySaveData.json", text);
        return Tallowgate::SaveStore::DecodeRecord<Tallowgate::SupplySaveData>(text, settings).HasPendingFit();
    }

    // ---- The finger ----------------------------------------------------------------------
    glm::vec2 CellOnScreen(int position, float height) { return m_Finger.CellOnScreen(position, height); }
    glm::vec2 SlotOnScreen(int index) { return m_Finger.SlotOnScreen(index); }
    // Press at `from`, drag in eight steps to `to`, let go: the drop and its saves happen in
    // the frame of the release, with no frames to settle after it.
    void Drag(glm::vec2 from, glm::vec2 to) { m_Finger.Drag(from, to, 8); }
    // One random drag: from a crate on the grid or in a slot, to a cell or a slot; most of
    // them cross between the grid and the gun.
    void RandomDrag(std::mt19937& moves)
    {
        std::vector<glm::vec2> from;
        for (int p = 0; p < MergeController::k_ItemCount; ++p) {
            if (Grid().GetAttachmentItemOnGrid(p) != nullptr) {
                from.push_back(CellOnScreen(p, 0.1f));
            }
        }
        for (const auto& [slot, level] : k_StartSlots) {
            if (Gun()->GetEquippedAttachmentItem(*Gun()->FindSlot(slot)) != nullptr) {
                from.push_back(SlotOnScreen(slot));
            }
        }
        const auto slots = static_cast<int>(k_StartSlots.size());
        const int to = static_cast<int>(moves() % static_cast<unsigned>(MergeController::k_ItemCount + 2 * slots));
        const glm::vec2 target = to < MergeController::k_ItemCount
                                     ? CellOnScreen(to, 0.0f)
                                     : SlotOnScreen((to - MergeController::k_ItemCount) % slots);
        Drag(from[moves() % from.size()], target);
    }

    std::string m_Data = support::MakeTempDir("tg-fitkill-");
    support::GameTestWorld m_World;
    support::WorkshopFinger m_Finger{m_World};
};

TEST_F(WorkshopFitSaveKillTest, AKillWhileAFitIsSavedNeverLosesOrDoublesACrate)
{
    const int value = ValueOf(k_StartGrid) + ValueOf(k_StartSlots);
    ASSERT_EQ(SavedValue(), value);
    std::mt19937 random(20260611);
    int settled = 0;
    constexpr int k_Rounds = 40;
    for (int round = 0; round < k_Rounds; ++round) {
        // Every child starts from the same workshop: the files are put back to match it.
        Tallowgate::SaveManager::Instance()->GetSupplySaveData().Save();
        Tallowgate::SaveManager::Instance()->GetGunBuildSaveData().Save();
        int firstDrag[2];
        ASSERT_EQ(::pipe(firstDrag), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(firstDrag[0]);
            std::mt19937 moves(static_cast<unsigned>(round) * 7919u + 1u);
            for (bool first = true;; first = false) {
                RandomDrag(moves);
                if (first) {
                    (void)!::write(firstDrag[1], "d", 1);
                    ::close(firstDrag[1]);
                }
            }
        }
        ::close(firstDrag[1]);
        char landed = 0;
        ASSERT_EQ(::read(firstDrag[0], &landed, 1), 1) << "round " << round << ": the child never dragged";
        ::close(firstDrag[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        settled += FileHasPendingFit() ? 1 : 0;
        EXPECT_EQ(SavedValue(), value) << "round " << round;
        EXPECT_FALSE(FileHasPendingFit()) << "round " << round << ": reading the files settles the move";
    }
    std::printf("%d of %d kills cut a move between the grid's file and the gun's\n", settled, k_Rounds);
}

}  // namespace
