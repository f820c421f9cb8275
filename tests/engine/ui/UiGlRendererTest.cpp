// The UI pass under a real GL context (Xvfb and Mesa in CI): a small screen of images, a
// radial fill, a mask and a label is drawn and probed at points the layout predicts.
// Without a display or a GL 3.3 context the test is skipped with the reason.
// TG_UI_SCREENSHOT=FILE.png also writes what was drawn.
#include "engine/ui/UiGlRenderer.h"
#include "support/GlTestWindow.h"

#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int k_Width = 360;   // a third of the reference: 100 pixels per 300 canvas units
constexpr int k_Height = 640;
constexpr int k_Tolerance = 16;

class UiGlRendererTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        support::GlTestWindow gl = support::OpenGlTestWindow(k_Width, k_Height);
        if (!gl.window) {
            GTEST_SKIP() << gl.skipReason;
        }
        m_Window = std::move(gl.window);
        m_Renderer = engine::ui::UiGlRenderer::Create();
        ASSERT_TRUE(m_Renderer) << "the UI shader must build on any GL 3.3 driver";
        SetScreen({k_Width, k_Height});
    }

    engine::ui::Image& Panel(const char* name, glm::vec2 size, glm::vec2 position, glm::vec4 color,
                             engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject& object = MakeRect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position});
        auto& image = object.AddComponent<engine::ui::Image>();
        image.SetColor(color);
        return image;
    }

    engine::Image Draw()
    {
        engine::ui::UiDrawList list;
        engine::ui::UiDrawListBuilder().Build(world, list);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_Renderer->Render(list, {k_Width, k_Height});
        auto image = engine::Screenshot::ReadBackBuffer(k_Width, k_Height);
        EXPECT_TRUE(image);
        if (const char* file = std::getenv("TG_UI_SCREENSHOT"); file && image) {
            engine::Screenshot::WritePng(*image, file);
        }
        return image ? *image : engine::Image{};
    }

    static void ExpectColor(const engine::Image& image, glm::ivec2 at, glm::ivec3 expected, const char* what)
    {
        const glm::ivec3 actual(glm::ivec4(image.At(at.x, at.y)));
        const glm::ivec3 d = glm::abs(actual - expected);
        EXPECT_LE(std::max({d.x, d.y, d.z}), k_Tolerance)
            << what << " at " << at.x << "," << at.y << ": got " << actual.x << " " << actual.y << " " << actual.z;
    }

    std::unique_ptr<engine::Window> m_Window;
    std::unique_ptr<engine::ui::UiGlRenderer> m_Renderer;
};

TEST_F(UiGlRendererTest, DrawsWhereTheLayoutSaysInFewCalls)
{
    Panel("Background", {1080, 1920}, {0, 0}, {0.1f, 0.1f, 0.3f, 1.0f});
    Panel("Red", {300, 300}, {0, 0}, {1, 0, 0, 1});                      // 130..230 x 270..370
    auto& timer = Panel("Timer", {300, 300}, {0, -600}, {0, 1, 0, 1});   // 130..230 x 70..170
    timer.SetFill(engine::FillMethod::Radial360);
    timer.SetFillOrigin(2);  // from the top, clockwise: the right half shows at 0.5
    timer.SetFillAmount(0.5f);
    auto& window = Panel("Window", {300, 150}, {0, 600}, {0.5f, 0.5f, 0.5f, 1});  // 130..230 x 495..545
    window.GetObject().AddComponent<engine::ui::RectMask>();
    Panel("Inside", {600, 600}, {0, 0}, {1, 1, 1, 1}, &window.GetObject());
    engine::SceneObject& label = MakeRect("Label", nullptr, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 1650}});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetText("Tallowgate");
    text.SetFontSize(90.0f);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    Panel("Tint", {300, 300}, {0, 0}, {0, 0, 1, 0.5f});  // half see-through blue over the red
    auto& button = Panel("Button", {600, 150}, {0, 300}, {1, 0.6f, 0, 1});  // 80..280 x 395..445
    button.SetSprite("RoundedRect");
    button.SetType(engine::ui::ImageType::Sliced);

    const engine::Image image = Draw();
    ASSERT_EQ(image.Width, k_Width);
    ExpectColor(image, {20, 20}, {26, 26, 77}, "background");
    ExpectColor(image, {180, 320}, {128, 0, 128}, "blue blended half over red");
    ExpectColor(image, {205, 120}, {0, 255, 0}, "filled half of the timer");
    ExpectColor(image, {155, 120}, {26, 26, 77}, "empty half of the timer");
    ExpectColor(image, {180, 520}, {255, 255, 255}, "inside the mask");
    ExpectColor(image, {180, 420}, {255, 153, 0}, "middle of the rounded button");
    ExpectColor(image, {81, 396}, {26, 26, 77}, "outside its rounded corner");
    ExpectColor(image, {81, 420}, {255, 153, 0}, "its straight left edge");
    ExpectColor(image, {180, 600}, {26, 26, 77}, "cut away by the mask");
    int lit = 0;
    for (int y = 550; y < 600; ++y) {
        for (int x = 0; x < k_Width; ++x) {
            lit += image.At(x, y).r > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 150) << "the label's glyphs are drawn";
    EXPECT_EQ(m_Renderer->DrawCalls(), 4u) << "plain quads, the label's glyphs, the tint, the button's sprite";
}

// Without a radial fill in the frame every run draws with the plain shader, which tests no
// clip rectangle per pixel: a masked child larger than its mask must still end at the mask's
// edges (the quad is cut before it is drawn, its texture coordinates with it), and a fully
// faded panel over everything must leave what is under it as it was.
TEST_F(UiGlRendererTest, MaskedAndFadedQuadsKeepToTheirPixelsWithoutAFill)
{
    Panel("Background", {1080, 1920}, {0, 0}, {0.1f, 0.1f, 0.3f, 1.0f});
    auto& window = Panel("Window", {300, 150}, {0, 600}, {0.5f, 0.5f, 0.5f, 1});  // 130..230 x 495..545
    window.GetObject().AddComponent<engine::ui::RectMask>();
    auto& inside = Panel("Inside", {600, 600}, {0, 0}, {1, 0.6f, 0, 1}, &window.GetObject());
    inside.SetSprite("RoundedRect");  // a sprite, so a cut in the wrong place shows in its colours
    inside.SetType(engine::ui::ImageType::Sliced);
    Panel("Faded", {1080, 1920}, {0, 0}, {1, 1, 1, 0});

    const engine::Image image = Draw();
    ASSERT_EQ(image.Width, k_Width);
    ExpectColor(image, {20, 20}, {26, 26, 77}, "background under the faded panel");
    ExpectColor(image, {180, 520}, {255, 153, 0}, "inside the mask");
    ExpectColor(image, {131, 496}, {255, 153, 0}, "the mask's top left pixel: the child's middle, not its corner");
    ExpectColor(image, {228, 543}, {255, 153, 0}, "the mask's bottom right pixel");
    for (const glm::ivec2 outside : {glm::ivec2(128, 520), glm::ivec2(232, 520), glm::ivec2(180, 493), glm::ivec2(180, 547)}) {
        ExpectColor(image, outside, {26, 26, 77}, "just outside the mask");
    }
}

}  // namespace
