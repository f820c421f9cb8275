// The labels' glyph page: each glyph is drawn once and shared, glyphs never overlap on the
// page, a character the font lacks draws as '?', a full page warns once and draws no more, and
// a font that cannot be read is named.
#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* k_Font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(GlyphAtlasTest, EachGlyphIsDrawnOnceInAPlaceOfItsOwn)
{
    const auto atlas = engine::GlyphAtlas::Open(k_Font, 48, 512);
    ASSERT_NE(atlas, nullptr);
    const std::u32string text = U"0123456789+-/xLv.";
    std::vector<glm::vec4> rects;
    for (const char32_t c : text) {
        const engine::GlyphAtlas::Glyph& glyph = atlas->Get(c);
        ASSERT_TRUE(glyph.HasInk) << static_cast<int>(c);
        EXPECT_GT(glyph.Advance, 0.0f);
        EXPECT_NEAR(glyph.UvRect.x * 512.0f, glyph.Size.x, 1e-3f) << "the rectangle is the ink's size";
        // Low and high corners on the page, in page units.
        rects.emplace_back(glyph.UvRect.z, glyph.UvRect.w, glyph.UvRect.z + glyph.UvRect.x,
                           glyph.UvRect.w + glyph.UvRect.y);
    }
    EXPECT_EQ(atlas->GlyphsDrawn(), text.size());
    for (std::size_t a = 0; a < rects.size(); ++a) {
        EXPECT_TRUE(rects[a].x >= 0.0f && rects[a].y >= 0.0f && rects[a].z <= 1.0f && rects[a].w <= 1.0f);
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            const bool apart = rects[a].z <= rects[b].x || rects[b].z <= rects[a].x || rects[a].w <= rects[b].y ||
                               rects[b].w <= rects[a].y;
            EXPECT_TRUE(apart) << "glyphs " << a << " and " << b << " overlap on the page";
        }
    }
    const glm::vec4 first = atlas->Get(U'7').UvRect;
    EXPECT_EQ(atlas->Get(U'7').UvRect, first);
    EXPECT_EQ(atlas->GlyphsDrawn(), text.size()) << "asked again: shared, not drawn";
    EXPECT_FALSE(atlas->Get(U' ').HasInk) << "a blank has an advance and no ink";
    EXPECT_GT(atlas->Get(U' ').Advance, 0.0f);
    EXPECT_EQ(atlas->Get(U'\U0010FFFD').UvRect, atlas->Get(U'?').UvRect) << "a character the font lacks";
    EXPECT_LT(atlas->Kerning(U'A', U'V'), 0.0f) << "A and V pull together";
    // Kerning is looked up once per pair and kept: a second page asked for the same pairs in
    // the opposite order must agree pair by pair, inside the ASCII range and past it.
    const auto other = engine::GlyphAtlas::Open(k_Font, 48, 512);
    ASSERT_NE(other, nullptr);
    const std::u32string letters = U"AVTWYLy.,0147\u00C5\u0176";
    std::vector<float> forward;
    for (const char32_t previous : letters) {
        for (const char32_t next : letters) {
            forward.push_back(atlas->Kerning(previous, next));
        }
    }
    std::size_t k = forward.size();
    for (auto previous = letters.rbegin(); previous != letters.rend(); ++previous) {
        for (auto next = letters.rbegin(); next != letters.rend(); ++next) {
            EXPECT_EQ(other->Kerning(*previous, *next), forward[--k])
                << static_cast<std::uint32_t>(*previous) << " " << static_cast<std::uint32_t>(*next);
        }
    }
    EXPECT_LT(atlas->Kerning(U'T', U'.'), 0.0f);
}

TEST(GlyphAtlasTest, NewGlyphsReachTheTextureOnFlush)
{
    const auto atlas = engine::GlyphAtlas::Open(k_Font, 32, 256);
    ASSERT_NE(atlas, nullptr);
    const std::uint32_t version = atlas->Page().Version();
    (void)atlas->Get(U'8');
    EXPECT_EQ(atlas->Page().Version(), version) << "drawn into the page's pixels, not yet handed on";
    atlas->Flush();
    EXPECT_EQ(atlas->Page().Version(), version + 1);
    const glm::vec4 rect = atlas->Get(U'8').UvRect;
    const engine::Image& pixels = atlas->Page().Pixels();
    const int x = static_cast<int>((rect.z + 0.5f * rect.x) * 256.0f);
    int inked = 0;
    for (int y = 0; y < pixels.Height; ++y) {
        inked += pixels.At(x, y).a > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, 4) << "the eight's ink is on the texture";
    atlas->Flush();
    EXPECT_EQ(atlas->Page().Version(), version + 1) << "nothing new, no upload";
}

TEST(GlyphAtlasTest, AFullPageWarnsOnceAndAnUnreadableFontIsNamed)
{
    engine::LogCapture log;
    const auto small = engine::GlyphAtlas::Open(k_Font, 64, 128);
    ASSERT_NE(small, nullptr);
    int inked = 0;
    for (const char32_t c : std::u32string(U"ABCDEFGHIJKLMNOP")) {
        inked += small->Get(c).HasInk ? 1 : 0;
    }
    EXPECT_GT(inked, 0);
    EXPECT_LT(inked, 16);
    EXPECT_EQ(log.Count("glyph page (128x128) is full"), 1);

    EXPECT_EQ(engine::GlyphAtlas::Open("/nonexistent/NoSuchFont.ttf", 32, 256), nullptr);
    EXPECT_EQ(log.Count("NoSuchFont.ttf"), 1);
    EXPECT_EQ(engine::GlyphAtlas::Open(k_Font, 300, 256), nullptr);
    EXPECT_EQ(log.Count("cannot hold"), 1);
}

}  // namespace
