// A whole frame as the game draws it, under a real GL context (Xvfb and Mesa in CI): a scene
// world with lit primitives, a textured quad and a 3-D text label (a quad showing text drawn
// into a texture) through its scene camera, and over it a UI canvas with a rounded panel and
// text, a half-filled bar, a half-swept radial fill and a faded canvas group. The frame is
// compared with tests/data/render/scene_reference.png within a small per-pixel tolerance.
// Without a display or a GL 3.3 context the test is skipped with the reason.
// TG_UPDATE_REFERENCE=1 rewrites the reference image instead of comparing.
#include "engine/core/Math.h"
#include "support/GlTestWindow.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiGlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int k_Width = 360;
constexpr int k_Height = 640;
constexpr int k_ChannelTolerance = 12;             // per channel, for driver rounding
constexpr double k_AllowedDifferentShare = 0.002;  // a few edge pixels may differ between Mesa versions
constexpr const char* k_ReferenceName = "scene_reference";

// Text drawn into an image with the UI font at its base size: white ink on clear pixels,
// with a margin of `margin` pixels, so a material's colour tints it.
engine::Image TextImage(const std::string& text, int margin)
{
    engine::ui::Font* font = engine::ui::Font::Default();
    if (!font) {
        return {};
    }
    engine::ui::TextSettings settings;
    settings.Size = static_cast<float>(font->BaseSize());
    settings.Box = {4096.0f, 4096.0f};
    settings.Wrap = false;
    const engine::ui::TextLayout layout = engine::ui::TextLayout::Build(*font, text, settings);
    for (const engine::ui::PlacedGlyph& glyph : layout.Glyphs) {
        (void)font->RasterisedGlyph(glyph.Codepoint);
    }
    font->FlushAtlas();
    const engine::Image& atlas = font->AtlasTexture()->Pixels();
    engine::Image image = engine::Image::Filled(static_cast<int>(std::ceil(layout.Size.x)) + 2 * margin,
                                                static_cast<int>(std::ceil(layout.Size.y)) + 2 * margin,
                                                {255, 255, 255, 0});
    for (const engine::ui::PlacedGlyph& placed : layout.Glyphs) {
        const engine::ui::GlyphMetrics& glyph = font->RasterisedGlyph(placed.Codepoint);
        if (!glyph.HasBitmap) {
            continue;
        }
        const glm::ivec2 from(glm::round(glm::vec2(glyph.Uv.x, glyph.Uv.y) * static_cast<float>(atlas.Width)));
        const glm::ivec2 to = glm::ivec2(glm::round(placed.Pen + glyph.BitmapOffset)) + margin;
        const glm::ivec2 size(glyph.BitmapSize);
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const glm::ivec2 at = to + glm::ivec2(x, y);
                if (at.x < 0 || at.y < 0 || at.x >= image.Width || at.y >= image.Height) {
                    continue;
                }
                const glm::u8vec4 ink = atlas.At(from.x + x, from.y + y);
                const glm::u8vec4 old = image.At(at.x, at.y);
                image.Set(at.x, at.y, {255, 255, 255, std::max(old.a, ink.a)});
            }
        }
    }
    return image;
}

// The fixed frame: a world with its render scene and UI, and the meshes and materials that
// its renderers share.
class SceneReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
        if (!gl.window) {
            GTEST_SKIP() << gl.skipReason;
        }
        m_Window = std::move(gl.window);
        m_Scene = engine::GlRenderer::Create();
        m_Ui = engine::ui::UiGlRenderer::Create();
        ASSERT_TRUE(m_Scene && m_Ui) << "the shaders must build on any GL 3.3 driver";
        engine::PointerInput::Of(m_World)->GetScreen().SetSize({k_Width, k_Height});
        engine::RenderScene::Of(m_World).SetViewport({k_Width, k_Height});
        BuildWorld();
        BuildUi();
    }

    // --- the 3-D scene ---

    void BuildWorld()
    {
        engine::SceneObject& camera = m_World.CreateObject("Camera");
        camera.GetTransform().SetPosition({0.0f, 4.0f, -8.0f});
        camera.GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});
        camera.AddComponent<engine::SceneCamera>().SetFieldOfView(55.0f);
        m_Environment.FogStart = 12.0f;
        m_Environment.FogEnd = 40.0f;

        auto ground = Colored({1, 1, 1, 1});
        ground->MainTexture = engine::Texture::FromImage(
            engine::ProceduralTexture::Checker(64, 2, {210, 200, 180, 255}, {150, 140, 125, 255}),
            engine::Texture::Filter::Nearest);
        ground->TextureScale = {5, 15};
        Place("Ground", engine::MeshBuilder::Quad({10, 30}), ground, {0, 0, 12}, {90, 0, 0});
        Place("Box", engine::MeshBuilder::Box({1.2f, 1.2f, 1.2f}), Colored({0.9f, 0.3f, 0.2f, 1}), {-2.2f, 0.6f, 1},
              {0, 35, 0});
        Place("Sphere", engine::MeshBuilder::Sphere(0.7f, 32, 16), Colored({0.25f, 0.75f, 0.35f, 1}), {0, 0.7f, 1.5f});
        Place("Cylinder", engine::MeshBuilder::Cylinder(0.5f, 1.4f, 32), Colored({0.25f, 0.45f, 0.9f, 1}),
              {2.2f, 0.7f, 1});

        // A picture on a post: a textured quad with a gradient and a corner mark.
        auto picture = Colored({1, 1, 1, 1});
        engine::Image stripes = engine::ProceduralTexture::Stripes(64, 64, 4, {250, 210, 60, 255}, {40, 40, 60, 255});
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                stripes.Set(x, y, {220, 30, 30, 255});
            }
        }
        picture->MainTexture = engine::Texture::FromImage(stripes, engine::Texture::Filter::Nearest,
                                                          engine::Texture::Wrap::Clamp);
        Place("Picture", engine::MeshBuilder::Quad({1.6f, 1.6f}), picture, {-1.9f, 2.4f, 4}, {0, -15, 0});

        // The 3-D text label: text drawn into a texture, on an unlit see-through quad.
        const engine::Image text = TextImage("Tallowgate", 4);
        ASSERT_TRUE(text.IsValid()) << "the UI font must be readable";
        auto label = Colored({1.0f, 0.95f, 0.4f, 1});
        label->MainTexture = engine::Texture::FromImage(text, engine::Texture::Filter::Linear,
                                                        engine::Texture::Wrap::Clamp);
        label->Transparent = true;
        label->Lit = false;
        const float height = 0.8f;
        const float width = height * static_cast<float>(text.Width) / static_cast<float>(text.Height);
        Place("Label", engine::MeshBuilder::Quad({width, height}), label, {1.0f, 2.9f, 4});
    }

    static std::shared_ptr<engine::Material> Colored(const glm::vec4& color)
    {
        auto material = std::make_shared<engine::Material>();
        material->Color = color;
        return material;
    }

    void Place(const char* name, engine::Mesh mesh, std::shared_ptr<engine::Material> material,
               const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f))
    {
        engine::SceneObject& object = m_World.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        auto& renderer = object.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(std::make_shared<const engine::Mesh>(std::move(mesh)));
        renderer.SetSharedMaterial(std::move(material));
    }

    // --- the UI ---

    void BuildUi()
    {
        engine::SceneObject& canvas = m_World.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>().SetFitSafeArea(false);

        // A rounded panel at the top with a money-like label.
        engine::SceneObject& panel = Rect("Panel", canvas, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {600, 150}, {0, 40});
        Sprite(panel, "RoundedRect", {0.12f, 0.17f, 0.3f, 0.9f}).SetType(engine::ui::ImageType::Sliced);
        engine::SceneObject& label = Rect("Label", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& text = label.AddComponent<engine::ui::Text>();
        text.SetText("12.34K");
        text.SetFontSize(90.0f);
        text.SetAlignment(engine::TextAnchor::MiddleCenter);
        text.SetColor({1, 1, 1, 1});

        // A bar half filled from the left, in a darker frame.
        engine::SceneObject& frame = Rect("Frame", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {800, 70}, {0, -330});
        Sprite(frame, "RoundedRect", {0, 0, 0, 0.5f}).SetType(engine::ui::ImageType::Sliced);
        engine::SceneObject& fill = Rect("Fill", frame, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
        auto& bar = Sprite(fill, "", {1.0f, 0.8f, 0.2f, 1});
        bar.SetFill(engine::FillMethod::Horizontal);
        bar.SetFillAmount(0.5f);

        // A disc swept half way round from the top, clockwise.
        engine::SceneObject& dial = Rect("Dial", canvas, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {220, 220}, {200, -150});
        auto& disc = Sprite(dial, "Circle", {0.3f, 0.85f, 0.95f, 1});
        disc.SetFill(engine::FillMethod::Radial360);
        disc.SetFillOrigin(2);
        disc.SetFillAmount(0.5f);

        // A group at half alpha: its panel and its text are both faded.
        engine::SceneObject& group = Rect("Faded", canvas, {1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {360, 200}, {-230, -150});
        group.AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f);
        Sprite(group, "RoundedRect", {0.9f, 0.25f, 0.3f, 1}).SetType(engine::ui::ImageType::Sliced);
        engine::SceneObject& groupLabel = Rect("GroupLabel", group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& groupText = groupLabel.AddComponent<engine::ui::Text>();
        groupText.SetText("NEW");
        groupText.SetFontSize(80.0f);
        groupText.SetAlignment(engine::TextAnchor::MiddleCenter);
    }

    engine::SceneObject& Rect(const char* name, engine::SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 pivot, glm::vec2 size, glm::vec2 position)
    {
        engine::SceneObject& object = m_World.CreateObject(name, &parent);
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }

    static engine::ui::Image& Sprite(engine::SceneObject& object, const char* sprite, const glm::vec4& color)
    {
        auto& image = object.AddComponent<engine::ui::Image>();
        image.SetSprite(sprite);
        image.SetColor(color);
        return image;
    }

    // --- drawing ---

    engine::Image DrawFrame()
    {
        m_World.Tick(1.0f / 60.0f);
        engine::RenderList list;
        engine::RenderScene::Of(m_World).Collect(list);
        const engine::SceneCamera* camera = engine::SceneCamera::Main(m_World);
        EXPECT_NE(camera, nullptr);
        m_Scene->Render(list, camera ? camera->View() : engine::Camera{}, m_Environment);
        engine::ui::UiDrawList uiList;
        engine::ui::UiDrawListBuilder().Build(m_World, uiList);
        m_Ui->Render(uiList, {k_Width, k_Height});
        std::optional<engine::Image> image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
        EXPECT_TRUE(image);
        return image ? *image : engine::Image{};
    }

    engine::World m_World;
    engine::RenderEnvironment m_Environment;
    std::unique_ptr<engine::Window> m_Window;
    std::unique_ptr<engine::GlRenderer> m_Scene;
    std::unique_ptr<engine::ui::UiGlRenderer> m_Ui;
};

// Writes the frame as the new reference when asked to; true when it did.
bool UpdateReferenceIfAsked(const engine::Image& actual, const std::filesystem::path& reference)
{
    const char* update = std::getenv("TG_UPDATE_REFERENCE");
    if (update == nullptr || std::string(update) != "1") {
        return false;
    }
    EXPECT_TRUE(engine::Screenshot::WritePng(actual, reference));
    std::cout << "wrote the reference " << reference << "\n";
    return true;
}

// The per-channel difference, four times brighter so small drifts show; counts the pixels
// beyond the tolerance and the worst channel.
engine::Image Difference(const engine::Image& actual, const engine::Image& expected, std::size_t& different, int& worst)
{
    engine::Image difference = engine::Image::Filled(actual.Width, actual.Height, {0, 0, 0, 255});
    for (int y = 0; y < actual.Height; ++y) {
        for (int x = 0; x < actual.Width; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(actual.At(x, y)) - glm::ivec4(expected.At(x, y)));
            const int largest = std::max({d.r, d.g, d.b, d.a});
            worst = std::max(worst, largest);
            different += largest > k_ChannelTolerance ? 1 : 0;
            difference.Set(x, y, {glm::u8vec3(glm::min(d * 4, glm::ivec4(255))), 255});
        }
    }
    return difference;
}

// Compares with the reference; on a mismatch writes the actual frame (and the difference,
// when the sizes agree) into render_output/ beside the test's working folder and fails
// naming them.
void ExpectMatchesReference(const engine::Image& actual)
{
    std::string fileName(k_ReferenceName);
    fileName += ".png";
    const std::filesystem::path reference = std::filesystem::path(TG_TEST_DATA) / "render" / fileName;
    if (UpdateReferenceIfAsked(actual, reference)) {
        return;
    }
    const std::optional<engine::Image> expected = engine::Image::LoadPng(reference);
    ASSERT_TRUE(expected) << "no reference image " << reference << "; run with TG_UPDATE_REFERENCE=1 to make it";
    const std::filesystem::path out = std::filesystem::current_path() / "render_output";
    const std::filesystem::path actualFile = out / (std::string(k_ReferenceName) + "_actual.png");
    const std::filesystem::path differenceFile = out / (std::string(k_ReferenceName) + "_difference.png");
    if (expected->Width != actual.Width || expected->Height != actual.Height) {
        engine::Screenshot::WritePng(actual, actualFile);
        FAIL() << "the frame is " << actual.Width << "x" << actual.Height << " but " << reference << " is "
               << expected->Width << "x" << expected->Height << "; see " << actualFile;
    }
    std::size_t different = 0;
    int worst = 0;
    const engine::Image difference = Difference(actual, *expected, different, worst);
    const auto allowed =
        static_cast<std::size_t>(k_AllowedDifferentShare * static_cast<double>(actual.Width * actual.Height));
    if (different > allowed) {
        engine::Screenshot::WritePng(actual, actualFile);
        engine::Screenshot::WritePng(difference, differenceFile);
        ADD_FAILURE() << different << " pixels differ by more than " << k_ChannelTolerance << " (worst " << worst
                      << ", allowed " << allowed << ") from " << reference << "; see " << actualFile << " and "
                      << differenceFile;
    }
}

TEST_F(SceneReferenceTest, TheFrameMatchesTheReferenceImage)
{
    const engine::Image actual = DrawFrame();
    ASSERT_TRUE(actual.IsValid());
    ExpectMatchesReference(actual);
}

// Probes that hold whatever the reference says: each layer shows where the layout puts it.
TEST_F(SceneReferenceTest, EachLayerShowsWhereItWasPut)
{
    const engine::Image image = DrawFrame();
    ASSERT_TRUE(image.IsValid());
    // One canvas unit is a third of a pixel here (360 / 1080).
    const auto at = [&](float x, float y) { return glm::ivec4(image.At(static_cast<int>(x / 3.0f), static_cast<int>(y / 3.0f))); };
    // The bar: filled on its left half (yellow), empty on its right (dark frame over the scene).
    const glm::ivec4 filled = at(540.0f - 200.0f, 1920.0f - 330.0f - 35.0f);
    const glm::ivec4 empty = at(540.0f + 200.0f, 1920.0f - 330.0f - 35.0f);
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(filled.g, 160);
    EXPECT_LT(empty.g, filled.g - 60);
    // The dial is swept from the top clockwise: its right half shows (cyan, little red), its
    // left half shows the light scene behind it.
    const glm::ivec4 dialRight = at(200.0f + 60.0f, 1920.0f - 150.0f);
    const glm::ivec4 dialLeft = at(200.0f - 60.0f, 1920.0f - 150.0f);
    EXPECT_GT(dialRight.b, 200);
    EXPECT_LT(dialRight.r, 110);
    EXPECT_GT(dialLeft.r, dialRight.r + 60);
    // The faded group mixes its red with the light scene below: still reddish, but with far
    // more green than the panel's own 25 %.
    const glm::ivec4 faded = at(1080.0f - 230.0f - 150.0f, 1920.0f - 150.0f - 70.0f);
    EXPECT_GT(faded.r, faded.g + 40);
    EXPECT_GT(faded.g, 100);
    // The panel at the top is dark navy with its white text in the middle somewhere.
    EXPECT_LT(at(540.0f - 280.0f, 40.0f + 75.0f).r, 80);
}

}  // namespace
