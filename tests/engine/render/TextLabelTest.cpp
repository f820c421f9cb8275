// Text labels in a world without a window: the quad follows the text's measured width and the
// alignment, labels with the same text share one texture and batch, the texture is drawn
// again only when the text changes, and labels load from templates, copy with their objects
// and leave the render scene when destroyed.
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/TextImage.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace {

engine::Json LabelNode(const std::string& text, const std::string& extra = "")
{
    return engine::Json::parse(R"({"name": "Block", "components": [{"type": "TextLabel", "m_Text": ")" + text +
                               R"(", "m_FontSize": 48, "m_LineHeight": 0.5)" + extra + "}]}");
}

class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::RenderScene::RegisterComponents();
        m_Content = std::make_shared<engine::Content>(TG_TEST_DATA "/render/content");
        m_World.SetContent(m_Content);
    }

    engine::TextLabel& Spawn(const engine::Json& node, glm::vec3 position = glm::vec3(0.0f))
    {
        engine::SceneObject& object = engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
        object.GetTransform().SetPosition(position);
        return *object.GetComponent<engine::TextLabel>();
    }

    const engine::RenderList& Collect()
    {
        engine::RenderScene::Of(m_World).Collect(m_List);
        return m_List;
    }

    engine::World m_World;
    std::shared_ptr<engine::Content> m_Content;
    engine::RenderList m_List;
};

TEST_F(TextLabelTest, QuadIsOneLineHighAndAsWideAsTheMeasuredText)
{
    float previousWidth = 0.0f;
    for (const std::string text : {"7", "+12", "-1234", "x 999 999"}) {
        engine::TextLabel& label = Spawn(LabelNode(text));
        const std::optional<glm::ivec2> pixels = engine::TextImage::Measure(text, 48);
        ASSERT_TRUE(pixels) << text;
        const glm::vec2 size = label.WorldSize();
        EXPECT_FLOAT_EQ(size.y, 0.5f) << text;
        EXPECT_NEAR(size.x, 0.5f * static_cast<float>(pixels->x) / static_cast<float>(pixels->y), 1e-5f) << text;
        EXPECT_GT(size.x, previousWidth) << text << " is longer than the text before";
        previousWidth = size.x;
        ASSERT_NE(label.CurrentTexture(), nullptr);
        EXPECT_EQ(glm::ivec2(label.CurrentTexture()->Width(), label.CurrentTexture()->Height()), *pixels);
    }
    engine::TextLabel& empty = Spawn(LabelNode(""));
    EXPECT_EQ(empty.WorldSize(), glm::vec2(0.0f));
    EXPECT_EQ(empty.CurrentMaterial(), nullptr);
    EXPECT_EQ(Collect().Size(), 4u) << "an empty label draws nothing";
}

TEST_F(TextLabelTest, TextureIsWhiteInkOnClearInAnUnlitSeeThroughMaterial)
{
    engine::TextLabel& label = Spawn(LabelNode("88"));
    const engine::Material* material = label.CurrentMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->Transparent);
    EXPECT_FALSE(material->Lit);
    const engine::Image& pixels = label.CurrentTexture()->Pixels();
    int inked = 0;
    for (int y = 0; y < pixels.Height; ++y) {
        for (int x = 0; x < pixels.Width; ++x) {
            const glm::u8vec4 p = pixels.At(x, y);
            EXPECT_EQ(glm::ivec3(p), glm::ivec3(255)) << "tint colours the ink, so it must be white";
            inked += p.a > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, pixels.Width * pixels.Height / 20);
    EXPECT_EQ(pixels.At(0, 0).a, 0) << "the corner is clear";
}

TEST_F(TextLabelTest, AlignmentPlacesTheQuadAroundItsObject)
{
    struct Case {
        const char* Alignment;
        glm::vec2 CentreInQuads;  // the quad's centre from the object, in quad widths and heights
    };
    const Case cases[] = {
        {"MiddleCenter", {0.0f, 0.0f}}, {"UpperLeft", {0.5f, -0.5f}}, {"LowerRight", {-0.5f, 0.5f}},
        {"MiddleLeft", {0.5f, 0.0f}},   {"LowerCenter", {0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        engine::TextLabel& label =
            Spawn(LabelNode("+12", std::string(R"(, "m_Alignment": ")") + c.Alignment + "\""), {1, 2, 3});
        const glm::vec2 size = label.WorldSize();
        const glm::mat4 world = Collect().Items().back().World;
        EXPECT_NEAR(glm::length(glm::vec3(world[0])), size.x, 1e-5f) << c.Alignment;
        EXPECT_NEAR(glm::length(glm::vec3(world[1])), size.y, 1e-5f) << c.Alignment;
        const glm::vec3 expected = glm::vec3(1, 2, 3) + glm::vec3(c.CentreInQuads * size, 0.0f);
        const glm::vec3 centre(world[3]);
        EXPECT_NEAR(glm::distance(centre, expected), 0.0f, 1e-5f) << c.Alignment;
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
    engine::TextLabel& turned = Spawn(LabelNode("5", R"(, "m_Billboard": true)"), {0, 1, 10});
    turned.GetTransform().SetEulerAngles({0, 90, 0});
    turned.GetTransform().SetLocalScale(glm::vec3(2.0f));

    const auto items = Collect().Items();
    ASSERT_EQ(items.size(), 2u);
    const glm::vec3 cameraForward = cameraObject.GetTransform().Forward();
    // The quad faces -z in its own space; drawn, that normal points where its third column points back.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(items[0].World[2])), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(items[1].World[2])), cameraForward), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(items[1].World[1])), 2.0f * turned.WorldSize().y, 1e-5f)
        << "a billboard keeps its object's scale";
    EXPECT_EQ(glm::vec3(items[1].World[3]), glm::vec3(0, 1, 10));
}

TEST_F(TextLabelTest, SameTextSharesOneTextureAndARowBatches)
{
    std::vector<engine::TextLabel*> row;
    const std::uint64_t drawnBefore = engine::TextImageCache::RenderCount();
    for (int i = 0; i < 5; ++i) {
        row.push_back(&Spawn(LabelNode("40"), {static_cast<float>(i) - 2.0f, 1.0f, 20.0f}));
        row.back()->SetColor(i % 2 == 0 ? glm::vec4(1) : glm::vec4(1, 0, 0, 1));  // tints keep the batch
    }
    EXPECT_EQ(engine::TextImageCache::RenderCount() - drawnBefore, 1u) << "drawn once for the whole row";
    for (const engine::TextLabel* label : row) {
        EXPECT_EQ(label->CurrentMaterial(), row[0]->CurrentMaterial());
    }
    engine::TextLabel& larger = Spawn(LabelNode("40", R"(, "m_FontSize": 96)"), {0, 3, 20});
    EXPECT_NE(larger.CurrentTexture(), row[0]->CurrentTexture()) << "another size is another texture";

    engine::Camera camera;
    camera.SetPose({0, 2, 0}, glm::quat(1, 0, 0, 0));
    engine::RenderQueue queue;
    queue.Build(Collect(), camera);
    EXPECT_EQ(queue.BatchCount(), 2u) << "the row, and the larger label";
}

TEST_F(TextLabelTest, ChangingTheTextDrawsOnlyWhenItDiffers)
{
    engine::TextLabel& counting = Spawn(LabelNode("Label test 30"));
    engine::TextLabel& other = Spawn(LabelNode("Label test 12"));
    const engine::Texture* texture = counting.CurrentTexture();
    const std::uint32_t version = texture->Version();
    std::uint64_t drawn = engine::TextImageCache::RenderCount();

    counting.SetText("Label test 30");
    EXPECT_EQ(engine::TextImageCache::RenderCount(), drawn) << "same text: nothing drawn";
    EXPECT_EQ(counting.CurrentTexture()->Version(), version);

    counting.SetText("Label test 29");
    EXPECT_EQ(engine::TextImageCache::RenderCount(), ++drawn);
    EXPECT_EQ(counting.CurrentTexture(), texture) << "its own texture is drawn again in place";
    EXPECT_GT(counting.CurrentTexture()->Version(), version);

    counting.SetText("Label test 12");
    EXPECT_EQ(engine::TextImageCache::RenderCount(), drawn) << "text another label shows: shared, not drawn";
    EXPECT_EQ(counting.CurrentTexture(), other.CurrentTexture());

    counting.SetText("Label test 11");
    EXPECT_EQ(engine::TextImageCache::RenderCount(), ++drawn);
    EXPECT_NE(counting.CurrentTexture(), other.CurrentTexture()) << "the shared texture is left alone";
    EXPECT_EQ(other.CurrentTexture()->Version(), 0u) << "the other label's texture was never redrawn";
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
    m_World.Tick(1.0f / 60.0f);
    ASSERT_EQ(Collect().Size(), 1u);
    EXPECT_EQ(Collect().Items()[0].Surface, a.CurrentMaterial());
    EXPECT_EQ(engine::RenderScene::Of(m_World).SourceCount(), 1u);
}

TEST_F(TextLabelTest, ClonesCopyEveryFieldAndShareTheTexture)
{
    engine::TextLabel& original = Spawn(LabelNode("+12", R"(, "m_Color": "#40C0FF", "m_Alignment": "LowerLeft", "m_Billboard": true)"));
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
    EXPECT_EQ(Collect().Size(), 2u);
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
        const engine::Json node = {{"name", "Broken"}, {"components", {engine::Json::parse(c.Component)}}};
        try {
            engine::InstantiateNode(m_World, node, m_Content.get(), "templates/Test.json");
            ADD_FAILURE() << "no error for " << c.Component;
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(engine::RenderScene::Of(m_World).SourceCount(), 0u) << "nothing is left behind";
}

TEST_F(TextLabelTest, FontSizeOutOfRangeWarnsOnceAndIsClamped)
{
    engine::LogCapture log;
    engine::TextLabel& label = Spawn(LabelNode("9", R"(, "m_FontSize": 2000)"));
    label.SetText("10");
    EXPECT_EQ(log.Count("font size 2000 is outside"), 1);
    ASSERT_NE(label.CurrentTexture(), nullptr);
    EXPECT_EQ(label.CurrentTexture()->Height(), engine::TextImage::Measure("10", engine::TextImage::k_MaxPixelSize)->y);
}

}  // namespace
