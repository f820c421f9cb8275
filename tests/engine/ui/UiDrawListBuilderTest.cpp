/*
 * Builds small widget trees in a test world, turns them into a flat list of quads and checks their
 * order, rectangles, texture coordinates, colours and clips in screen pixels. The builder and its
 * list belong to the fixture and are reused, so a test changes a widget, builds again and reads
 * the new quads. Y grows downwards, both on screen and in texture coordinates. The last two tests
 * need no world: they work directly on a sprite library, with its generated shapes and with files
 * from a folder.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include "engine/core/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/core/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::ScreenRect;
using engine::FillMethod;
using engine::ui::UiQuad;

// The reference screen (scale 1) unless a test changes it. A centred 400 x 200 image covers
// x 340..740, y 860..1060.
class UiDrawListBuilderTest : public uitest::UiFixture {
protected:
    engine::ui::Image& MakeImage(const char* name, engine::SceneObject* parent = nullptr, glm::vec2 size = {400, 200})
    {
        // Anchors and pivot sit at the centre, so a null parent, which means the fixture's canvas,
        // puts the image around 540, 960 on the reference screen.
        engine::SceneObject& object = MakeRect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {}});
        return object.AddComponent<engine::ui::Image>();
    }

    // Hands out a reference into the fixture's list, which the next call fills anew: read what you
    // need from one build before starting another.
    const std::vector<UiQuad>& Build()
    {
        builder.Build(world, list);
        return list.Quads();
    }

    engine::ui::UiDrawListBuilder builder;
    engine::ui::UiDrawList list;
};

TEST_F(UiDrawListBuilderTest, LinearFillsCutTheQuadAndItsTexture)
{
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        ScreenRect rect;
        glm::vec4 uv;
    };
    // The image is 400 x 200, so a quarter is 100 pixels of width or 50 of height. From the right
    // that leaves x 640..740 with u 0.75..1; from the bottom, y 1010..1060 with v 0.75..1.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, {{340, 860}, {440, 1060}}, {0, 0, 0.25f, 1}},
        {"horizontal from the right", FillMethod::Horizontal, 1, {{640, 860}, {740, 1060}}, {0.75f, 0, 1, 1}},
        {"vertical from the bottom", FillMethod::Vertical, 0, {{340, 1010}, {740, 1060}}, {0, 0.75f, 1, 1}},
        {"vertical from the top", FillMethod::Vertical, 1, {{340, 860}, {740, 910}}, {0, 0, 1, 0.25f}},
    };
    auto& image = MakeImage("Bar");
    image.SetSprite("White");
    image.SetFillAmount(0.25f);
    for (const Case& c : cases) {
        image.SetFill(c.method);
        image.SetFillOrigin(c.origin);
        const auto& quads = Build();
        ASSERT_EQ(quads.size(), 1u) << c.name;
        EXPECT_EQ(quads[0].Rect, c.rect) << c.name;
        EXPECT_EQ(quads[0].Uv, c.uv) << c.name;
        // The cut is already in the rectangle and the texture coordinates; a fill method left on
        // the quad would have it cut a second time.
        EXPECT_EQ(quads[0].Fill, FillMethod::None) << c.name << ": already cut";
    }
}

// A radial fill cannot be expressed by shrinking a rectangle, so the quad keeps its full size and
// carries method, amount and origin along.
TEST_F(UiDrawListBuilderTest, RadialFillIsHandedToTheRendererAndEmptyFillsDrawNothing)
{
    auto& image = MakeImage("Timer");
    image.SetFill(FillMethod::Radial360);
    image.SetFillOrigin(2);
    image.SetFillAmount(0.4f);
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Fill, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(quads[0].FillAmount, 0.4f);
    EXPECT_EQ(quads[0].FillOrigin, 2);
    EXPECT_EQ(quads[0].Rect, (ScreenRect{{340, 860}, {740, 1060}}));

    image.SetFillAmount(-1.0f);
    EXPECT_EQ(image.FillAmount(), 0.0f) << "clamped";
    EXPECT_TRUE(Build().empty());
    image.SetFillAmount(1.0f);
    // Using at() makes an empty list throw and fail the test, where an index would read past the
    // end.
    EXPECT_EQ(Build().at(0).Fill, FillMethod::None) << "a full fill is a plain quad";
}

TEST_F(UiDrawListBuilderTest, SlicedImageKeepsItsCornersAtTheirSize)
{
    SetScreen({540, 960});  // scale 0.5: a 26-unit border is 13 pixels
    auto& image = MakeImage("Panel");
    image.SetSprite("RoundedRect");
    image.SetType(engine::ui::ImageType::Sliced);
    const auto sprite = image.GetSprite();
    ASSERT_NE(sprite, nullptr);
    // The one border value serves for all sides here, so the expected corners hold only for a
    // sprite whose four borders are equal.
    const float border = sprite->Border.x * 0.5f;
    const auto& quads = Build();
    // Three rows of three, top row first: index 0 is the top left corner and index 8 the bottom
    // right. At scale 0.5 the image is 200 x 100 pixels around 270, 480, so it covers x 170..370,
    // y 430..530.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].Rect, (ScreenRect{{170, 430}, {170 + border, 430 + border}})) << "top left corner";
    EXPECT_EQ(quads[8].Rect, (ScreenRect{{370 - border, 530 - border}, {370, 530}})) << "bottom right corner";
    // Texture coordinates are fractions of the sprite's own pixels, so the screen scale that
    // halves the corner on screen must not appear here.
    EXPECT_NEAR(quads[0].Uv.z, sprite->Border.x / sprite->PixelSize.x, 1e-6f) << "the corner's own pixels";
    for (const auto& quad : quads) {
        EXPECT_EQ(quad.Tex, sprite->Tex.get());
    }

    // Smaller than its two borders: the borders shrink together and nothing overlaps.
    image.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({20.0f, 200.0f});
    // The image is now 10 x 100 pixels, too narrow for two 13-pixel borders. With no negative
    // widths, the areas add up to 1000 only if the pieces neither overlap nor leave a net gap.
    float covered = 0.0f;
    for (const auto& quad : Build()) {
        EXPECT_GE(quad.Rect.Width(), 0.0f);
        covered += quad.Rect.Width() * quad.Rect.Height();
    }
    EXPECT_NEAR(covered, 10.0f * 100.0f, 0.01f);
}

TEST_F(UiDrawListBuilderTest, HierarchyOrderCanvasOrderAndGroupAlpha)
{
    engine::SceneObject& overlay = MakeCanvas(1);
    auto& top = MakeImage("Top", &overlay);  // created first, drawn last: higher sort order
    auto& back = MakeImage("Back");
    auto& child = MakeImage("Child", &back.GetObject(), {50, 50});
    auto& front = MakeImage("Front");
    // A different colour for each image, so that a quad's colour tells which image it came from.
    top.SetColor({0, 0, 1, 1});
    back.SetColor({1, 0, 0, 1});
    child.SetColor({0, 1, 0, 1});
    front.SetColor({1, 1, 0, 1});

    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].Color, glm::vec4(1, 0, 0, 1)) << "parent first";
    EXPECT_EQ(quads[1].Color, glm::vec4(0, 1, 0, 1)) << "then its child";
    EXPECT_EQ(quads[2].Color, glm::vec4(1, 1, 0, 1)) << "then the next sibling";
    EXPECT_EQ(quads[3].Color, glm::vec4(0, 0, 1, 1)) << "then the higher canvas";

    back.GetObject().AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f);
    child.GetObject().AddComponent<engine::ui::CanvasGroup>().SetAlpha(0.5f);
    child.SetColor({0, 1, 0, 0.8f});
    // Child is the second quad, under both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(Build().at(1).Color.a, 0.8f * 0.25f) << "group alphas multiply down the hierarchy";

    back.GetObject().GetComponent<engine::ui::CanvasGroup>()->SetAlpha(0.0f);
    // Back takes Child with it although Child's own group is still at 0.5; Front and Top remain.
    EXPECT_EQ(Build().size(), 2u) << "a faded-out branch draws nothing";
    // Two ways of switching off are covered: disabling the image component, and deactivating the
    // canvas object above an image. Back's group is still at zero, so nothing is left to draw.
    front.SetEnabled(false);
    overlay.SetActive(false);
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiDrawListBuilderTest, MasksClipTheQuadsBelowThem)
{
    auto& frame = MakeImage("Frame", nullptr, {100, 100});  // 490..590 x 910..1010
    frame.GetObject().AddComponent<engine::ui::RectMask>();
    // At 400 units wide it reaches from x 340 to 740, well past the mask on both sides.
    MakeImage("Inside", &frame.GetObject(), {400, 50});
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].Clip, (ScreenRect{{490, 910}, {590, 1010}}));
    EXPECT_EQ(quads[0].Clip, (ScreenRect{{490, 910}, {590, 1010}})) << "the mask's own graphic is inside it too";

    // Moves the frame's centre to x 5540 on a screen 1080 wide, and its child goes with it.
    frame.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({5000.0f, 0.0f});
    EXPECT_TRUE(Build().empty()) << "everything off screen is dropped";
}

TEST_F(UiDrawListBuilderTest, TextDrawsItsGlyphsFromTheAtlas)
{
    // Must stop the test when there is no font, because the atlas is read through this pointer
    // below.
    ASSERT_NE(engine::ui::Font::Default(), nullptr);
    engine::SceneObject& object = MakeRect("Money", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100}, {}});
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetText("12.34K $");
    text.SetColor({1, 1, 1, 0.5f});
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 7u) << "one quad per visible glyph, none for the space";
    const engine::Texture* atlas = engine::ui::Font::Default()->AtlasTexture().get();
    for (const auto& quad : quads) {
        EXPECT_EQ(quad.Tex, atlas);
        EXPECT_FLOAT_EQ(quad.Color.a, 0.5f);
        EXPECT_GT(quad.Uv.z, quad.Uv.x);
        // The label is 600 wide around x 540, so it starts at 240.
        EXPECT_GE(quad.Rect.Min.x, 240.0f) << "inside the label, left-aligned at x 240";
    }
    // Neighbouring glyph quads may overlap by up to a pixel, hence the allowance.
    EXPECT_LT(quads[0].Rect.Max.x, quads[1].Rect.Min.x + 1.0f) << "left to right";
    // The atlas now holds the glyphs' pictures.
    const auto& pixels = atlas->Pixels();
    int inked = 0;
    // Starts at the fourth byte and steps by four, so it counts pixels whose alpha is above zero.
    for (std::size_t i = 3; i < pixels.Pixels.size(); i += 4) {
        inked += pixels.Pixels[i] > 0 ? 1 : 0;
    }
    EXPECT_GT(inked, 100);
}

TEST_F(UiDrawListBuilderTest, RawImageShowsItsTextureAndUvRect)
{
    engine::SceneObject& object = MakeRect("Icon", nullptr, {});
    auto& raw = object.AddComponent<engine::ui::RawImage>();
    auto texture = engine::Texture::FromImage(engine::Image::Filled(8, 8, glm::u8vec4(255)));
    raw.SetTexture(texture);
    // Given as x, y, width, height, whereas the quad holds the two corners: 0.5 + 0.5 = 1 is its
    // right edge.
    raw.SetUvRect({0.5f, 0.0f, 0.5f, 1.0f});
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Tex, texture.get());
    EXPECT_EQ(quads[0].Uv, glm::vec4(0.5f, 0.0f, 1.0f, 1.0f));
}

TEST_F(UiDrawListBuilderTest, UnknownSpriteDrawsThePlainColour)
{
    auto& image = MakeImage("Missing");
    image.SetSprite("NoSuchSprite");
    const auto& quads = Build();
    // The quad must still be there: a wrong sprite name costs the picture, not the widget.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Tex, nullptr);
}

TEST(SpriteLibraryTest, GeneratedShapesAreWhiteWithSoftEdges)
{
    engine::SpriteLibrary library;
    const auto circle = library.Find("Circle");
    ASSERT_NE(circle, nullptr);
    const auto& image = circle->Tex->Pixels();
    EXPECT_EQ(image.At(image.Width / 2, image.Height / 2), glm::u8vec4(255, 255, 255, 255)) << "solid centre";
    EXPECT_EQ(image.At(0, 0).a, 0) << "clear corner";
    // The top middle pixel lies on the rim, so partial cover must give an alpha strictly between 0
    // and 255; a hard edge would give one of the two.
    const auto edge = image.At(image.Width / 2, 0).a;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "anti-aliased rim";
    // Compares the handles, not the pixels: a second look-up has to return the same sprite.
    EXPECT_EQ(library.Find("Circle"), circle) << "generated once";
    const auto rounded = library.Find("RoundedRect");
    ASSERT_NE(rounded, nullptr);
    EXPECT_GT(rounded->Border.x, 0.0f);
    EXPECT_EQ(rounded->Tex->Pixels().At(0, 0).a, 0) << "rounded corner";
    EXPECT_EQ(rounded->Tex->Pixels().At(32, 0).a, 255) << "straight top edge";
}

TEST(SpriteLibraryTest, AddsPngFilesFromAFolder)
{
    engine::SpriteLibrary library;
    // The result is the number of sprites added, so the file that is no picture is skipped without
    // failing the call. A folder that does not exist gives 0, as checked below.
    EXPECT_EQ(library.AddFolder(TG_TEST_DATA "/ui/sprites"), 1) << "one PNG, one file that is not a picture";
    // The name keeps the subfolder and drops the file extension.
    const auto icon = library.Find("icons/Dot");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->PixelSize, glm::vec2(4.0f, 4.0f));
    EXPECT_EQ(library.AddFolder(TG_TEST_DATA "/ui/nowhere"), 0);
}

}  // namespace
