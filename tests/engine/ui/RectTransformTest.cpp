/*
 * Checks how anchored UI rectangles turn into screen pixels: canvas scaling, safe-area insets,
 * nesting, transform scale and offset, and the cases that give an empty rectangle. Tests set a
 * window size on the fixture, build objects with MakeRect from a RectSpec, and compare
 * GetScreenRect with edges worked out by hand. A spec lists minimum anchor, maximum anchor, pivot,
 * size delta and anchored position, in canvas units with y growing downwards. Results are in
 * pixels, so the canvas scale factor has to be applied to sizes and offsets alike.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::ScreenRect;
using engine::SafeAreaInsets;
using uitest::RectSpec;

// Compares edge by edge, so a failure shows which side moved; the label identifies the table case,
// since every case fails at the same source lines.
void ExpectRectNear(const ScreenRect& actual, const ScreenRect& expected, const std::string& what)
{
    constexpr float k_Tolerance = 0.01f;
    EXPECT_NEAR(actual.Min.x, expected.Min.x, k_Tolerance) << what;
    EXPECT_NEAR(actual.Min.y, expected.Min.y, k_Tolerance) << what;
    EXPECT_NEAR(actual.Max.x, expected.Max.x, k_Tolerance) << what;
    EXPECT_NEAR(actual.Max.y, expected.Max.y, k_Tolerance) << what;
}

class RectTransformTest : public uitest::UiFixture {};

// Three typical widgets: a centred panel, a bar across the top, a button in the bottom right
// corner 20 units in from the edges.
const RectSpec k_Centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 100.0f}, {0.0f, 0.0f}};
// The anchors span the full width, so a size delta of 0 in x means exactly as wide as the canvas,
// while y has a single anchor and 150 is the height itself. Pivot y 0 makes the bar grow downwards
// from the top edge.
const RectSpec k_TopBar{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {0.0f, 0.0f}};
// The pivot is the button's own bottom right corner, so the -20 offsets are measured from there:
// on 1080 x 1920 the right edge is 1080 - 20 = 1060 and the left edge 1060 - 200 = 860.
const RectSpec k_Corner{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {200.0f, 200.0f}, {-20.0f, -20.0f}};

TEST_F(RectTransformTest, LayoutFollowsTheWindowAndTheSafeArea)
{
    struct Case {
        const char* name;
        glm::ivec2 screen;
        SafeAreaInsets insets;
        bool fitSafeArea;
        const RectSpec* spec;
        ScreenRect expected;
    };
    // Insets run left, top, right, bottom and are in pixels, unlike the spec. The scale is the
    // smaller of width / 1080 and height / 1920: 1920 x 1080 gives 1080 / 1920 = 0.5625, so the
    // 200 unit panel is 112.5 pixels wide around x = 960. In the last case the right edge is 540 -
    // 10 (inset, unscaled) - 20 * 0.5 = 520.
    const Case cases[] = {
        {"reference phone, centred", {1080, 1920}, {}, false, &k_Centred, {{440, 910}, {640, 1010}}},
        {"half-size window scales by 0.5", {540, 960}, {}, false, &k_Centred, {{220, 455}, {320, 505}}},
        {"tall phone matches width, canvas grows taller", {1080, 2340}, {}, false, &k_Centred, {{440, 1120}, {640, 1220}}},
        {"landscape matches height, canvas grows wider", {1920, 1080}, {}, false, &k_Centred,
         {{903.75f, 511.875f}, {1016.25f, 568.125f}}},
        {"top bar spans the width", {1080, 1920}, {}, false, &k_TopBar, {{0, 0}, {1080, 150}}},
        {"top bar moves below the notch", {1080, 2340}, {0, 90, 0, 0}, true, &k_TopBar, {{0, 90}, {1080, 240}}},
        {"safe area ignored without fitting", {1080, 2340}, {0, 90, 0, 0}, false, &k_TopBar, {{0, 0}, {1080, 150}}},
        {"corner button", {1080, 1920}, {}, false, &k_Corner, {{860, 1700}, {1060, 1900}}},
        {"corner button above the home bar", {1080, 1920}, {0, 0, 0, 60}, true, &k_Corner, {{860, 1640}, {1060, 1840}}},
        {"corner button, half size, insets in pixels", {540, 960}, {0, 0, 10, 30}, true, &k_Corner,
         {{420, 820}, {520, 920}}},
    };
    for (const Case& c : cases) {
        SetScreen(c.screen, c.insets);
        // The canvas is shared by all cases, so the flag is written each time; otherwise a fitting
        // case would leak into the next one.
        canvasObject.GetComponent<engine::ui::Canvas>()->SetFitSafeArea(c.fitSafeArea);
        engine::SceneObject& object = MakeRect(c.name, nullptr, *c.spec);
        ExpectRectNear(object.GetComponent<engine::ui::RectTransform>()->GetScreenRect(), c.expected, c.name);
        // Removes the widget before the next case, so each rectangle is measured without earlier
        // ones left on the canvas.
        world.DestroyImmediate(object);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentAndFollowItsScale)
{
    engine::SceneObject& panel = MakeRect("Panel", nullptr, {});
    panel.GetComponent<engine::ui::RectTransform>()->Stretch({40.0f, 40.0f, 40.0f, 40.0f});
    // The label is pinned to the panel's top left corner, so its position is the panel's corner
    // plus the offset: 40 + 10 = 50 and 40 + 20 = 60.
    engine::SceneObject& label = MakeRect("Label", &panel, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}});
    auto& labelRect = *label.GetComponent<engine::ui::RectTransform>();

    ExpectRectNear(panel.GetComponent<engine::ui::RectTransform>()->GetScreenRect(), {{40, 40}, {1040, 1880}}, "panel");
    ExpectRectNear(labelRect.GetScreenRect(), {{50, 60}, {150, 110}}, "label in the panel's top left");

    // A press tween scales the panel about its pivot (its centre, 540 x 960): the label follows.
    panel.GetTransform().SetLocalScale(glm::vec3(0.5f));
    // The panel is 1000 x 1840, so half scale leaves 250 and 460 either side of the pivot: 540 -
    // 250 = 290 and 960 - 460 = 500.
    ExpectRectNear(panel.GetComponent<engine::ui::RectTransform>()->GetScreenRect(), {{290, 500}, {790, 1420}},
                   "scaled panel");
    // Both the offset and the size of the label are halved: left is 290 + 10 * 0.5 = 295, and the
    // width 100 * 0.5 = 50 puts the right edge at 345.
    ExpectRectNear(labelRect.GetScreenRect(), {{295, 510}, {345, 535}}, "label inside the scaled panel");
    EXPECT_EQ(labelRect.RectSize(), glm::vec2(100.0f, 50.0f)) << "its own size is before scale";

    // A move tween on the transform adds to the anchored position.
    panel.GetTransform().SetLocalScale(glm::vec3(1.0f));
    // The panel is back at scale 1, so the offset counts in full: x goes from 50 to 55, and the
    // negative y moves the label up from 60 to 55.
    label.GetTransform().SetLocalPosition({5.0f, -5.0f, 0.0f});
    ExpectRectNear(labelRect.GetScreenRect(), {{55, 55}, {155, 105}}, "moved label");
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformTakesItsParentsRectangle)
{
    engine::SceneObject& panel = MakeRect("Panel", nullptr, k_Centred);
    // The group has no RectTransform of its own, so the stretched child below must resolve its
    // anchors against the panel one level further up.
    engine::SceneObject& group = world.CreateObject("Group", &panel);
    engine::SceneObject& fill = MakeRect("Fill", &group, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ExpectRectNear(fill.GetComponent<engine::ui::RectTransform>()->GetScreenRect(), {{440, 910}, {640, 1010}},
                   "stretched through a plain object");
}

TEST_F(RectTransformTest, ElementsOffACanvasHaveNoRectangle)
{
    // Created straight in the world rather than through MakeRect, so there is no canvas above it
    // to supply a scale or a root rectangle.
    engine::SceneObject& loose = world.CreateObject("Loose");
    auto& rect = loose.AddComponent<engine::ui::RectTransform>();
    EXPECT_TRUE(rect.GetScreenRect().IsEmpty());
    EXPECT_EQ(rect.GetCanvas(), nullptr);

    engine::SceneObject& placed = MakeRect("Placed", nullptr, k_Centred);
    canvasObject.GetComponent<engine::ui::Canvas>()->SetEnabled(false);
    EXPECT_TRUE(placed.GetComponent<engine::ui::RectTransform>()->GetScreenRect().IsEmpty())
        << "a disabled canvas lays nothing out";
}

TEST_F(RectTransformTest, CanvasWithABadReferenceDrawsUnscaledAndSaysSoOnce)
{
    engine::InstantiateNode(world, engine::Json::parse(R"({"name": "Odd", "components": [
        {"type": "Canvas", "m_ReferenceResolution": [0, 1920], "m_FitSafeArea": false}]})"), nullptr, "templates/ui/Odd.json");
    auto* canvas = world.FindRoot("Odd")->GetComponent<engine::ui::Canvas>();
    SetScreen({540, 960});
    // Capturing starts ahead of the first query, because the message is raised while the scale is
    // being worked out. ScaleFactor and Size both depend on the bad reference, yet the count must
    // stay at 1.
    engine::LogCapture capture;
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->Size(), glm::vec2(540.0f, 960.0f));
    EXPECT_EQ(capture.Count("reference resolution 0x1920 is not positive"), 1);
    EXPECT_TRUE(capture.Contains("\"Odd\"")) << "names the canvas's object";
}

TEST_F(RectTransformTest, NegativeSizeCollapsesToAnEmptyRectangle)
{
    // Both anchors are the same point, so the size delta is the whole size and the width would
    // come out as -50.
    engine::SceneObject& object = MakeRect("Squeezed", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 20}, {}});
    const ScreenRect rect = object.GetComponent<engine::ui::RectTransform>()->GetScreenRect();
    EXPECT_TRUE(rect.IsEmpty());
    EXPECT_GE(rect.Width(), 0.0f);
}

TEST_F(RectTransformTest, AnchorsFromTheSafeAreaCoverIt)
{
    // What a safe-area helper does: anchors = safe area / canvas pixel rectangle.
    SetScreen({1080, 2340}, {30, 90, 30, 60});
    const auto& canvas = *canvasObject.GetComponent<engine::ui::Canvas>();
    const ScreenRect safe = canvas.GetScreen().SafeArea();
    const glm::vec2 pixels = canvas.PixelRect().Size();
    // With a zero size delta the rectangle is exactly the box between the anchors. On 1080 x 2340
    // the left anchor is 30 / 1080 and the bottom one 2280 / 2340, which multiply back to the safe
    // area's own pixels.
    engine::SceneObject& object = MakeRect("Safe", nullptr, {safe.Min / pixels, safe.Max / pixels, {0.5f, 0.5f}, {0, 0}, {}});
    ExpectRectNear(object.GetComponent<engine::ui::RectTransform>()->GetScreenRect(), safe, "safe-area panel");
}

}  // namespace
