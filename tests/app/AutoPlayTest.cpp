// The bot's choice of lane from what it sees on the track.
#include "AutoPlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::AutoPlay;
using Sight = AutoPlay::Sight;

constexpr float k_Limit = 1.75f;  // half the steerable width of a five-wide track
// Half the width the runner takes up: a lane beyond this from a thing's edge misses it.
constexpr float k_Clear = 0.35f;

TEST(AutoPlayTest, BestLaneTakesTheBetterSideAndKeepsAwayFromWhatItCannotBreak)
{
    const struct {
        const char* Name;
        std::vector<Sight> Sights;
        float Lean;
        float Current;
        float LowestX;   // the lane chosen lies in [LowestX, HighestX]
        float HighestX;
    } cases[] = {
        {"a pair: +5 damage on the left, -3 on the right", {{-1.5f, 0.0f, 7.5f, 1}, {0.0f, 1.5f, -4.5f, 1}}, 0.3f,
         0.0f, -k_Limit, -k_Clear},
        {"a pair the other way round", {{-1.5f, 0.0f, -4.5f, 1}, {0.0f, 1.5f, 7.5f, 1}}, -0.3f, 0.0f, k_Clear,
         k_Limit},
        {"two gates on their own both count: between them beats either", {{-1.5f, 0.0f, 3.0f}, {0.0f, 1.5f, 3.0f}},
         0.4f, 1.5f, -k_Clear, k_Clear},
        {"a block it cannot break in the middle, leaning right", {{-0.5f, 0.5f, -60.0f}}, 0.4f, 0.0f, 0.5f + k_Clear,
         k_Limit},
        {"the same block, leaning left", {{-0.5f, 0.5f, -60.0f}}, -0.4f, 0.0f, -k_Limit, -0.5f - k_Clear},
        {"money off to the right", {{1.0f, 1.3f, 4.0f}}, -0.4f, -1.0f, 1.0f - k_Clear, k_Limit},
        {"money behind a block it cannot break goes untaken", {{1.0f, 1.3f, 4.0f}, {0.9f, 1.75f, -60.0f}}, 0.0f,
         -1.0f, -k_Limit, 0.9f - k_Clear},
        {"a clip beyond the track's edge is lined up from the nearest lane", {{-2.3f, -1.7f, 2.0f}}, 0.4f, 0.5f,
         -k_Limit, -1.7f + k_Clear},
        {"nothing in sight: it keeps its course", {}, 0.4f, -0.6f, -0.6f, -0.6f},
        {"a small gain is not worth changing course", {{1.0f, 1.5f, 0.1f}}, 0.4f, -1.0f, -1.0f, -1.0f},
        {"a course off the track is brought back onto it", {}, 0.0f, 3.0f, k_Limit, k_Limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const float lane = AutoPlay::BestLane(c.Sights, k_Limit, c.Lean, c.Current);
        EXPECT_GE(lane, c.LowestX - 1e-4f);
        EXPECT_LE(lane, c.HighestX + 1e-4f);
    }
}

TEST(AutoPlayTest, AmongEqualLanesTheLeanDecides)
{
    // A pair of equal gates with a gap between them, the runner in the gap: the side it
    // leans to wins, and running across both counts only one of them.
    const std::vector<Sight> pair{{-1.5f, -0.6f, 3.0f, 1}, {0.6f, 1.5f, 3.0f, 1}};
    for (const float lean : {-0.3f, 0.3f}) {
        SCOPED_TRACE(lean);
        const float lane = AutoPlay::BestLane(pair, k_Limit, lean, 0.0f);
        EXPECT_GT(lane * lean, 0.0f) << "on the side it leans to: " << lane;
        EXPECT_GE(std::abs(lane), 0.6f - k_Clear);
        EXPECT_LE(std::abs(lane), 1.5f + k_Clear);
    }
}

}  // namespace
