// The stored window placement: which files are used, and which places count as on screen.
#include "engine/platform/WindowPlacement.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::DisplayArea;
using engine::WindowPlacement;

// Each row gives Parse one text and says whether a placement should come back. The second row
// leaves Fullscreen out and is still usable, so that key is optional, while the row without Y is
// refused. The refusals cover range, type, missing keys and text that is no object, empty text
// included.
TEST(WindowPlacement, ReadsWholeNumbersInRangeAndRefusesTheRest)
{
    const struct {
        const char* Text;
        bool Usable;
        const char* Problem;  // part of the problem when not usable
    } cases[] = {
        {R"({"X": 40, "Y": 30, "Width": 540, "Height": 960, "Fullscreen": true})", true, ""},
        {R"({"X": -1800, "Y": 0, "Width": 540, "Height": 960})", true, ""},  // a display left of the main one
        {R"({"X": 40, "Y": 30, "Width": 0, "Height": 960})", false, "Width: expected a whole number from 1 to 16384, found 0"},
        {R"({"X": 40, "Y": 30, "Width": 540, "Height": 99999})", false, "Height: expected a whole number"},
        {R"({"X": 40.5, "Y": 30, "Width": 540, "Height": 960})", false, "X: expected a whole number"},
        {R"({"X": "left", "Y": 30, "Width": 540, "Height": 960})", false, "found \"left\""},
        {R"({"X": 40, "Width": 540, "Height": 960})", false, "Y: missing"},
        {R"({"X": 40, "Y": 30, "Width": 540, "Height": 960, "Fullscreen": 1})", false, "Fullscreen: expected true or false"},
        {R"([40, 30, 540, 960])", false, "not a JSON object"},
        {R"({"X": 40, "Y": 30, "Wid)", false, "not a JSON object"},
        {"", false, "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string problem;
        const std::optional<WindowPlacement> placement = WindowPlacement::Parse(c.Text, problem);
        // The problem text goes into the failure message, so a row refused by surprise also shows
        // why.
        EXPECT_EQ(placement.has_value(), c.Usable) << problem;
        if (!c.Usable) {
            // Only a fragment has to match, so the wording around it may change, but the key's
            // name and the quoted range or value may not.
            EXPECT_NE(problem.find(c.Problem), std::string::npos) << problem;
        }
    }
}

// The values differ from one another and one is negative, so swapped fields or a lost sign would
// show in the comparison.
TEST(WindowPlacement, WhatIsWrittenReadsBackTheSame)
{
    support::ContentFolder folder;
    const WindowPlacement stored{{-20, 35}, {600, 900}, true};
    // An assertion, because the read below means nothing if the write failed.
    ASSERT_TRUE(stored.Write(folder.Root() / WindowPlacement::k_FileName).Ok);
    const std::optional<WindowPlacement> read = WindowPlacement::Read(folder.Root() / WindowPlacement::k_FileName);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Position, stored.Position);
    EXPECT_EQ(read->Size, stored.Size);
    EXPECT_TRUE(read->Fullscreen);

    // Read gives an empty optional for a missing file, an out-of-range width and a folder standing
    // where the file should be, so a caller has one failure to handle.
    EXPECT_FALSE(WindowPlacement::Read(folder.Root() / "none.json").has_value()) << "the first start";
    folder.Write("bad.json", R"({"X": 1, "Y": 2, "Width": -5, "Height": 3})");
    EXPECT_FALSE(WindowPlacement::Read(folder.Root() / "bad.json").has_value());
    folder.MakeFolder("folder.json");
    EXPECT_FALSE(WindowPlacement::Read(folder.Root() / "folder.json").has_value());
}

// The rows pin the rule from both sides. The two displays end at x = 1920 + 1280 = 3200, so a
// window at 3136 keeps 64 pixels in view and passes, while one at 3137 keeps 63 and fails. The
// 20-pixel window passes because it is wholly inside, so the 64 cannot be demanded of narrower
// windows. Height does not count: the 4000-pixel window passes on its top edge alone.
TEST(WindowPlacement, APlaceCountsAsOnScreenWhenItsTopEdgeCanBeGrabbedOnADisplay)
{
    // A 1920 x 1080 display and a 1280 x 1024 one to its right, a little lower.
    const std::vector<DisplayArea> displays = {{{0, 0}, {1920, 1080}}, {{1920, 200}, {1280, 1024}}};
    const struct {
        const char* Name;
        WindowPlacement Placement;
        bool OnScreen;
    } cases[] = {
        {"in the middle of the first", {{690, 60}, {540, 960}}, true},
        {"on the second", {{2400, 300}, {540, 700}}, true},
        {"taller than the display, top edge on it", {{100, 100}, {540, 4000}}, true},
        {"mostly off the right edge, 64 pixels left", {{3136, 300}, {540, 960}}, true},
        {"off the right edge but for 63 pixels", {{3137, 300}, {540, 960}}, false},
        {"past the right of every display", {{5000, 100}, {540, 960}}, false},
        {"above the top: the title bar is out of reach", {{100, -500}, {540, 960}}, false},
        {"in the gap above the second display", {{2400, 20}, {540, 960}}, false},
        {"below the bottom", {{100, 1070}, {540, 960}}, false},
        {"left of the first", {{-600, 100}, {540, 960}}, false},
        {"a tiny window wholly inside", {{10, 10}, {20, 10}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Placement.IsOnScreen(displays), c.OnScreen);
    }
    // An ordinary place at the origin, so the empty display list is the only reason left to refuse
    // it.
    const WindowPlacement anywhere{{0, 0}, {540, 960}};
    EXPECT_FALSE(anywhere.IsOnScreen({})) << "no display: nowhere to show it";
}

}  // namespace
