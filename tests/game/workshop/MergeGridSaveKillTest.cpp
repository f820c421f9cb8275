// The grid's save under a kill at a random moment: a child drags crates about (moves and
// merges, each saving the whole grid) until it is killed; the grid read back afterwards holds
// the same crate value as ever (two crates of a level are worth one of the next), so no crate
// was lost or doubled.
#include "tests/game/workshop/MergeGridTestWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>  // Required for: waitpid() of the child killed while saving
#include <unistd.h>    // Required for: fork(), pipe(), usleep()

namespace {

using merge_test::MergeGridTestWorld;

int ValueOf(const std::map<int, int>& grid)
{
    int value = 0;
    for (const auto& [position, level] : grid) {
        value += 1 << (level - 1);
    }
    return value;
}

TEST(MergeGridSaveKill, AKillWhileTheGridIsSavedNeverLosesOrDoublesACrate)
{
    const std::map<int, int> start{{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 3}, {6, 1}, {7, 1}};
    const int value = ValueOf(start);
    std::mt19937 random(20261224);
    MergeGridTestWorld workshop;
    workshop.Open(start);
    for (int round = 0; round < 12; ++round) {
        int firstSave[2];
        ASSERT_EQ(::pipe(firstSave), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(firstSave[0]);
            std::mt19937 moves(static_cast<unsigned>(round));
            for (bool first = true;; first = false) {
                const auto grid = MergeGridTestWorld::LiveGrid();
                auto from = grid.begin();
                std::advance(from, static_cast<long>(moves() % grid.size()));
                workshop.Drag(from->first, static_cast<int>(moves() % 9));
                if (first) {
                    (void)!::write(firstSave[1], "s", 1);
                    ::close(firstSave[1]);
                }
            }
        }
        ::close(firstSave[1]);
        char landed = 0;
        ASSERT_EQ(::read(firstSave[0], &landed, 1), 1) << "round " << round << ": the child never dragged";
        ::close(firstSave[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture log;
        const std::map<int, int> saved = workshop.SavedGrid();
        EXPECT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front();
        EXPECT_EQ(ValueOf(saved), value) << "round " << round;
        EXPECT_FALSE(saved.empty()) << "round " << round;
    }
}

}  // namespace
