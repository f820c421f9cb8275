// Text labels in a world without a window: the line follows the text's measured width and the
// alignment, its glyph quads lie inside it and cut white ink from the shared page, every label
// shares one material and batches whatever it shows, a new text draws no texture unless a
// glyph is new to the page, and labels load from templates, copy with their objects and leave
// the render scene when destroyed.
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/TextImage.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

// Builds TextLabel components from small JSON nodes and checks them from two sides: the label's
// own accessors, and the quads its render scene collects. LabelNode makes the node, Spawn
// instantiates it and moves its object, Collect fills the fixture's one render list, and GlyphBox
// reads that same list, so it needs a Collect first. The glyph atlas is reached through a static
// accessor rather than the world, so the test that counts drawn glyphs measures from a baseline
// instead of assuming an empty page.
engine::Json LabelNode(const std::string& text, const std::string& extra = "")
{
    // Both strings are pasted in unescaped: text must hold no bare quote or backslash, and extra
    // must begin with a comma, as in `, "m_OnSolid": true`, or the node is not valid JSON.
    return engine::Json::parse(R"({"name": "Block", "components": [{"type": "TextLabel", "m_Text": ")" + text +
                               R"(", "m_FontSize": 48, "m_LineHeight": 0.5)" + extra + "}]}");
}

// GoogleTest builds a new fixture for each test, so every test starts with its own world and list,
// and labels of one test do not show up in the counts of the next.
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so this is called many times in one process and has to
        // tolerate being repeated.
        engine::RenderScene::RegisterComponents();
        m_Content = std::make_shared<engine::Content>(TG_TEST_DATA "/render/content");
        m_World.SetContent(m_Content);
    }

    // The position is applied after the label has been created, so a spawned label also has to
    // follow a later move of its object. The component is dereferenced unchecked: the node must
    // contain a TextLabel. The reference is good only while the object lives in the world.
    engine::TextLabel& Spawn(const engine::Json& node, glm::vec3 position = glm::vec3(0.0f))
    {
        engine::SceneObject& object = engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
        object.GetTransform().SetPosition(position);
        return *object.GetComponent<engine::TextLabel>();
    }

    // Returns the fixture's own list, so a later call changes what an earlier result refers to. A
    // collection replaces the list rather than adding to it: the test for disabled labels expects
    // 2 items and then 1 from successive calls.
    const engine::RenderList& Collect()
    {
        engine::RenderScene::Of(m_World).Collect(m_List);
        return m_List;
    }

    // The world-space box of the glyph quads of the last `count` items collected.
    std::pair<glm::vec3, glm::vec3> GlyphBox(std::size_t count)
    {
        // The box starts inverted so that the first corner replaces both ends. lowest() is needed
        // for the high end, because min() of a float is the smallest positive value and would hide
        // negative coordinates.
        glm::vec3 low(std::numeric_limits<float>::max());
        glm::vec3 high(std::numeric_limits<float>::lowest());
        const auto items = m_List.Items();
        // Counting back from the end picks out the label collected last. A count larger than the
        // list would wrap the unsigned start index, the loop would not run and the box would stay
        // inverted.
        for (std::size_t i = items.size() - count; i < items.size(); ++i) {
            // Two opposite corners of the unit quad are enough only while the item's matrix does
            // not rotate it, which holds for the unrotated labels measured here.
            for (const glm::vec2 corner : {glm::vec2(-0.5f), glm::vec2(0.5f)}) {
                const glm::vec3 at(items[i].World * glm::vec4(corner, 0.0f, 1.0f));
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
        }
        return {low, high};
    }

    engine::World m_World;
    std::shared_ptr<engine::Content> m_Content;
    engine::RenderList m_List;
};

TEST_F(TextLabelTest, LineIsOneLineHighAndAsWideAsTheMeasuredText)
{
    const engine::GlyphAtlas* atlas = engine::GlyphAtlas::Shared();
    ASSERT_NE(atlas, nullptr);
    struct Case {
        const char* Text;
        std::size_t Glyphs;  // with ink: blanks draw nothing
    };
    // Ordered from narrow to wide, because each width must exceed the one before. "x 999 999" has
    // nine characters but seven glyphs, as its two blanks carry no ink.
    const Case cases[] = {{"7", 1}, {"+12", 3}, {"-1234", 5}, {"x 999 999", 7}};
    float previousWidth = 0.0f;
    std::size_t quads = 0;
    for (const Case& c : cases) {
        engine::TextLabel& label = Spawn(LabelNode(c.Text));
        const std::optional<glm::ivec2> pixels = engine::TextImage::Measure(c.Text, atlas->PixelSize());
        ASSERT_TRUE(pixels) << c.Text;
        const glm::vec2 size = label.WorldSize();
        EXPECT_FLOAT_EQ(size.y, 0.5f) << c.Text;
        // The expected width is the line height times the aspect ratio of a separate measurement:
        // 96 by 48 pixels would give 0.5 * 96 / 48 = 1.0 world units. The check below allows 3
        // percent of difference.
        const float measured = 0.5f * static_cast<float>(pixels->x) / static_cast<float>(pixels->y);
        EXPECT_NEAR(size.x, measured, 0.03f * measured) << c.Text;
        EXPECT_GT(size.x, previousWidth) << c.Text << " is longer than the text before";
        previousWidth = size.x;
        EXPECT_EQ(label.GlyphCount(), c.Glyphs) << c.Text;
        EXPECT_EQ(label.CurrentTexture(), &atlas->Page()) << c.Text;
        // Labels of earlier cases stay in the world, so the final collection holds them all: 1 + 3
        // + 5 + 7 = 16 quads.
        quads += c.Glyphs;
    }
    engine::TextLabel& empty = Spawn(LabelNode(""));
    EXPECT_EQ(empty.WorldSize(), glm::vec2(0.0f));
    EXPECT_EQ(empty.CurrentMaterial(), nullptr);
    EXPECT_EQ(Collect().Size(), quads) << "a quad per inked glyph; an empty label draws nothing";
}

TEST_F(TextLabelTest, GlyphsCutWhiteInkFromThePageInAnUnlitSeeThroughMaterial)
{
    engine::TextLabel& label = Spawn(LabelNode("88"));
    const engine::Material* material = label.CurrentMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->Transparent);
    EXPECT_FALSE(material->Lit);
    EXPECT_EQ(material->MainTexture.get(), label.CurrentTexture());
    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].UvRect, items[1].UvRect) << "the same glyph is cut from the same place";
    const engine::Image& pixels = label.CurrentTexture()->Pixels();
    // The rectangle of the page the glyph's UVs cover, in pixels from the top left.
    const glm::vec4 rect = items[0].UvRect;
    // UvRect holds the size in x and y and the offset in z and w. Rounding removes the float error
    // left from dividing pixel positions by the page size.
    const int x0 = static_cast<int>(std::lround(rect.z * static_cast<float>(pixels.Width)));
    const int x1 = static_cast<int>(std::lround((rect.z + rect.x) * static_cast<float>(pixels.Width)));
    // V grows upwards while image rows count downwards, so the top row comes from the upper V
    // edge. On a page 100 pixels high, an offset of 0.7 and a size of 0.2 give y0 = (1 - 0.7 -
    // 0.2) * 100 = 10 and y1 = (1 - 0.7) * 100 = 30.
    const int y0 = static_cast<int>(std::lround((1.0f - rect.w - rect.y) * static_cast<float>(pixels.Height)));
    const int y1 = static_cast<int>(std::lround((1.0f - rect.w) * static_cast<float>(pixels.Height)));
    // Requires a margin of at least one pixel, because the last loop reads rows y0 - 1 and y1 and
    // columns x0 - 1 and x1. The ASSERT ends the test before any of those reads could leave the
    // image.
    ASSERT_TRUE(x0 >= 1 && y0 >= 1 && x1 < pixels.Width && y1 < pixels.Height && x0 < x1 && y0 < y1)
        << "inside the page: " << x0 << " " << y0 << " " << x1 << " " << y1;
    int inked = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = pixels.At(x, y);
            // Checked for transparent pixels too, so the colour stays white under the soft edges
            // and only alpha carries the glyph's shape.
            EXPECT_EQ(glm::ivec3(p), glm::ivec3(255)) << "tint colours the ink, so it must be white";
            inked += p.a > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, (x1 - x0) * (y1 - y0) / 4) << "the rectangle holds the glyph's ink";
    // Runs one column past the glyph on either side, which takes in the corners. The columns
    // beside the glyph are not checked between those rows.
    for (int x = x0 - 1; x <= x1; ++x) {
        EXPECT_EQ(pixels.At(x, y0 - 1).a, 0) << "clear above the glyph at " << x;
        EXPECT_EQ(pixels.At(x, y1).a, 0) << "clear below the glyph at " << x;
    }
}

TEST_F(TextLabelTest, AlignmentPlacesTheLineAroundItsObject)
{
    struct Case {
        const char* Alignment;
        glm::vec2 CentreInLines;  // the line's centre from the object, in line widths and heights
    };
    // UpperLeft puts the object at the line's upper left corner, so the centre lies half a width
    // to the right and half a height down: with a height of 0.5 and the object at y = 2, the
    // centre is at 2 - 0.25 = 1.75.
    const Case cases[] = {
        {"MiddleCenter", {0.0f, 0.0f}}, {"UpperLeft", {0.5f, -0.5f}}, {"LowerRight", {-0.5f, 0.5f}},
        {"MiddleLeft", {0.5f, 0.0f}},   {"LowerCenter", {0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        engine::TextLabel& label =
            Spawn(LabelNode("+12", std::string(R"(, "m_Alignment": ")") + c.Alignment + "\""), {1, 2, 3});
        const glm::vec2 size = label.WorldSize();
        Collect();
        // The labels of earlier cases are collected as well, at the same position, so only the
        // last three items, the glyphs of this "+12", may enter the box.
        const auto [low, high] = GlyphBox(label.GlyphCount());
        const glm::vec3 centre = glm::vec3(1, 2, 3) + glm::vec3(c.CentreInLines * size, 0.0f);
        // The half size has no depth, so the bounds below also hold the glyphs to the object's
        // plane at z = 3, within the tolerance.
        const glm::vec3 half(0.5f * size, 0.0f);
        // The ink lies inside the line and fills most of its width and height.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(low, centre - half - 1e-4f))) << c.Alignment;
        EXPECT_TRUE(glm::all(glm::lessThanEqual(high, centre + half + 1e-4f))) << c.Alignment;
        EXPECT_GT(high.x - low.x, 0.8f * size.x) << c.Alignment;
        EXPECT_GT(high.y - low.y, 0.5f * size.y) << c.Alignment;
        EXPECT_NEAR(0.5f * (low.x + high.x), centre.x, 0.1f * size.x) << c.Alignment;
    }
}

TEST_F(TextLabelTest, BillboardTurnsToTheMainCameraAndFixedFacingFollowsItsObject)
{
    engine::SceneObject& cameraObject = m_World.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 9, -8});
    cameraObject.GetTransform().SetEulerAngles({28, -4.5f, 0});
    cameraObject.AddComponent<engine::SceneCamera>();
    engine::TextLabel& fixed = Spawn(LabelNode("5"), {0, 1, 10});
    fixed.GetTransform().SetEulerAngles({0, 90, 0});
    // Given the same place and the same yaw of 90 degrees as the fixed label, so the difference in
    // facing can come only from the billboard flag.
    engine::TextLabel& turned = Spawn(LabelNode("5", R"(, "m_Billboard": true)"), {0, 1, 10});
    turned.GetTransform().SetEulerAngles({0, 90, 0});
    // The doubled scale is what the length check of the matrix's second column looks for; a
    // billboard matrix built from the camera's rotation alone would lose it.
    turned.GetTransform().SetLocalScale(glm::vec3(2.0f));

    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 2u);
    const glm::vec3 cameraForward = cameraObject.GetTransform().Forward();
    // The quad faces -z in its own space; drawn, that normal points where its third column points back.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(items[0].World[2])), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    // The billboard takes the camera's direction, not the direction towards the camera's position.
    // From (0, 9, -8) to (0, 1, 10) the pitch is about 24 degrees without yaw, against the
    // camera's 28 and -4.5, so aiming at the position would give a dot product near 0.995 and
    // fail.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(items[1].World[2])), cameraForward), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(items[1].World[1])), 2.0f * glm::length(glm::vec3(items[0].World[1])), 1e-5f)
        << "a billboard keeps its object's scale";
    // The item is a glyph's quad, whose centre need not be the line's centre, so it is held to
    // within one line height of the object rather than to an exact point.
    EXPECT_LT(glm::distance(glm::vec3(items[1].World[3]), glm::vec3(0, 1, 10)), turned.WorldSize().y)
        << "centred on its object";
}

TEST_F(TextLabelTest, EveryLabelSharesThePageAndARowBatches)
{
    std::vector<engine::TextLabel*> row;
    for (int i = 0; i < 5; ++i) {
        // The texts are 40, 47, 54, 61 and 68, so neighbouring labels differ in their digits as
        // well as in their tint.
        row.push_back(&Spawn(LabelNode(std::to_string(40 + i * 7)), {static_cast<float>(i) - 2.0f, 1.0f, 20.0f}));
        row.back()->SetColor(i % 2 == 0 ? glm::vec4(1) : glm::vec4(1, 0, 0, 1));  // tints keep the batch
    }
    // The font size must not choose a material either: this label asks for twice the size of the
    // row and is still expected to share its material pointer.
    engine::TextLabel& larger = Spawn(LabelNode("40", R"(, "m_FontSize": 96)"), {0, 3, 20});
    for (const engine::TextLabel* label : row) {
        EXPECT_EQ(label->CurrentMaterial(), larger.CurrentMaterial()) << label->GetText();
    }

    engine::Camera camera;
    // glm::quat takes w first, so this is the identity rotation.
    camera.SetPose({0, 2, 0}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 1u) << "the row and the larger label, whatever numbers they show";
}

TEST_F(TextLabelTest, LabelsOnSolidFacesShareTheirOwnBatchOverPlates)
{
    // Block numbers far to near with one floating label between them: in the far-to-near pass
    // the floating one would split the numbers.
    for (int i = 0; i < 4; ++i) {
        // These stand at z = 30, 25, 20 and 15, with the floating label at 22 between the second
        // and third and the last number at 12.
        Spawn(LabelNode(std::to_string(i), R"(, "m_OnSolid": true)"), {0.0f, 1.0f, 30.0f - 5.0f * static_cast<float>(i)});
    }
    engine::TextLabel& floating = Spawn(LabelNode("+3"), {0, 1, 22});
    engine::TextLabel& number = Spawn(LabelNode("7", R"(, "m_OnSolid": true)"), {0, 1, 12});
    ASSERT_NE(number.CurrentMaterial(), nullptr);
    EXPECT_TRUE(number.OnSolid());
    EXPECT_TRUE(number.CurrentMaterial()->OnSolid);
    EXPECT_GT(number.CurrentMaterial()->Stack, 0) << "a number goes over a plate of the default stack";
    EXPECT_EQ(number.CurrentMaterial()->MainTexture, floating.CurrentMaterial()->MainTexture) << "one glyph page";
    EXPECT_FALSE(floating.CurrentMaterial()->OnSolid);

    engine::Camera camera;
    camera.SetPose({0, 2, 0}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    ASSERT_EQ(queue.OnSolid().size(), 1u);
    // Five single-digit labels, 0 to 3 and the 7, make five glyph quads in one batch.
    EXPECT_EQ(queue.OnSolid()[0].Count, 5u);
    ASSERT_EQ(queue.Transparent().size(), 1u);
    EXPECT_EQ(queue.Transparent()[0].Count, 2u) << "the floating label's glyphs";

    // A clone must keep the on-solid material instead of falling back to the floating one. It is
    // made after the queue was checked, so it does not disturb the counts above.
    const auto* cloned = engine::Clone(m_World, number.GetObject()).GetComponent<engine::TextLabel>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->CurrentMaterial(), number.CurrentMaterial());
}

TEST_F(TextLabelTest, ChangingTheTextDrawsOnlyGlyphsNewToThePage)
{
    // Puts every character of the loop's texts on the page first, so the loop starts with nothing
    // new, whatever other tests have drawn.
    engine::TextLabel& counting = Spawn(LabelNode("Label test 0123456789"));
    Collect();  // hands the glyphs to the page's texture
    engine::GlyphAtlas& atlas = *engine::GlyphAtlas::Shared();
    // Read after the collection above; taken earlier, the handing over of these first glyphs would
    // look like an upload caused by the loop.
    const std::uint32_t version = atlas.Page().Version();
    const std::size_t drawn = atlas.GlyphsDrawn();

    for (const char* text : {"Label test 30", "Label test 29", "Label test 12", "Label test 30"}) {
        counting.SetText(text);
        // Five letters, four letters and two digits make 11; the blanks do not count.
        EXPECT_EQ(counting.GlyphCount(), 11u) << text;
        Collect();
        EXPECT_EQ(atlas.GlyphsDrawn(), drawn) << text << ": every glyph is on the page";
        EXPECT_EQ(atlas.Page().Version(), version) << text << ": no texture upload";
    }
    const glm::vec2 before = counting.WorldSize();
    counting.SetText("Label test 30 \u00D8");  // a glyph no label has shown
    EXPECT_EQ(atlas.GlyphsDrawn(), drawn + 1);
    EXPECT_GT(counting.WorldSize().x, before.x);
    Collect();
    EXPECT_EQ(atlas.Page().Version(), version + 1) << "one upload of the page for the new glyph";
    counting.SetText("Label test 30 \u00D8\u00D8");
    EXPECT_EQ(atlas.GlyphsDrawn(), drawn + 1) << "drawn once, then shared";
}

TEST_F(TextLabelTest, DisabledAndDestroyedLabelsLeaveTheRenderScene)
{
    engine::TextLabel& a = Spawn(LabelNode("1"));
    engine::TextLabel& b = Spawn(LabelNode("2"));
    EXPECT_EQ(Collect().Size(), 2u);
    a.SetEnabled(false);
    EXPECT_EQ(Collect().Size(), 1u);
    a.SetEnabled(true);
    m_World.Destroy(b.GetObject());
    // The destroyed label is given one tick to leave before the scene is counted again.
    m_World.Tick(1.0f / 60.0f);
    ASSERT_EQ(Collect().Size(), 1u);
    EXPECT_EQ(Collect().Items()[0].Surface, a.CurrentMaterial());
    EXPECT_EQ(engine::RenderScene::Of(m_World).SourceCount(), 1u);
}

TEST_F(TextLabelTest, ClonesCopyEveryFieldAndShareThePage)
{
    engine::TextLabel& original = Spawn(LabelNode("+12", R"(, "m_Color": "#40C0FF", "m_Alignment": "LowerLeft", "m_Billboard": true)"));
    // Changed after loading, so the clone has to copy the label's present text and not the text of
    // the node it came from.
    original.SetText("+13");
    engine::SceneObject& copy = engine::Clone(m_World, original.GetObject());
    const auto* cloned = copy.GetComponent<engine::TextLabel>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetText(), "+13");
    EXPECT_EQ(cloned->FontSize(), 48);
    EXPECT_EQ(cloned->Color(), original.Color());
    EXPECT_FLOAT_EQ(cloned->LineHeight(), 0.5f);
    EXPECT_EQ(cloned->Alignment(), engine::TextAnchor::LowerLeft);
    EXPECT_TRUE(cloned->Billboard());
    EXPECT_EQ(cloned->CurrentTexture(), original.CurrentTexture());
    EXPECT_EQ(cloned->GlyphCount(), 3u);
    // Original and clone each draw three glyphs, so six quads show that the clone has joined the
    // render scene itself.
    EXPECT_EQ(Collect().Size(), 6u);
}

TEST_F(TextLabelTest, BadFieldValuesNameTheFileAndPlace)
{
    struct Case {
        const char* Component;
        const char* Message;
    };
    const Case cases[] = {
        {R"({"type": "TextLabel", "m_Alignment": "Sideways"})",
         "templates/Test.json: /components/0/m_Alignment"},
        {R"({"type": "TextLabel", "m_Text": 12})", "templates/Test.json: /components/0/m_Text"},
        {R"({"type": "TextLabel", "m_FontSize": "big"})", "templates/Test.json: /components/0/m_FontSize"},
        {R"({"type": "TextLabel", "m_Colour": "#FFFFFF"})", "unknown field \"m_Colour\""},
    };
    for (const Case& c : cases) {
        // The inner braces make an array of one component, which is why the expected places read
        // /components/0.
        const engine::Json node = {{"name", "Broken"}, {"components", {engine::Json::parse(c.Component)}}};
        try {
            engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
            ADD_FAILURE() << "no error for " << c.Component;
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
    // No tick runs after the failures, so a failed instantiation has to take its half-built label
    // out of the scene by itself.
    EXPECT_EQ(engine::RenderScene::Of(m_World).SourceCount(), 0u) << "nothing is left behind";
}

TEST_F(TextLabelTest, FontSizeOutOfRangeWarnsOnceAndIsClamped)
{
    // Opened before the label is spawned, because the warning may come while it loads. The SetText
    // that follows lays the text out again and must not repeat it.
    engine::LogCapture log;
    engine::TextLabel& label = Spawn(LabelNode("9", R"(, "m_FontSize": 2000)"));
    label.SetText("10");
    EXPECT_EQ(log.Count("font size 2000 is outside"), 1);
    ASSERT_NE(label.CurrentTexture(), nullptr);
    EXPECT_EQ(label.GlyphCount(), 2u) << "still drawn, from the shared page";
}

}  // namespace
