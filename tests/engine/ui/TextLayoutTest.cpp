/*
 * Checks text layout from font metrics up to the Text component: line widths, wrapping, alignment,
 * ink position, UTF-8 decoding and relayout after a change. The layout tests call TextLayout
 * directly with the default font and derive expected positions from measured widths and font
 * metrics, so no pixel widths are hard-coded. A layout holds one flat glyph array, and each line
 * refers to a run in it by first index and count. The component tests instead go through a canvas
 * and a RectTransform, where the box comes from the object's rectangle.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::ui::Font;
using engine::TextAnchor;
using engine::ui::TextLayout;
using engine::ui::TextSettings;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = Font::Default();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference the font without checking it again.
        ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) must be installed";
    }

    // Width of a single line of `text` at `size`, unwrapped.
    float WidthOf(const std::string& text, float size = 36.0f)
    {
        // Wrapping is off, so text without a newline stays on one line whatever its width.
        const TextLayout layout = TextLayout::Build(*font, text, {size, {10000.0f, 100.0f}, TextAnchor::UpperLeft, false, 1.0f});
        return layout.Lines.at(0).Width;
    }

    // Rebuilds a line from its glyph run. The cast keeps one byte per code point, so it suits
    // ASCII text alone; a line with Count 0 gives an empty string.
    static std::string LineText(const TextLayout& layout, std::size_t line)
    {
        std::string text;
        const auto& l = layout.Lines.at(line);
        for (std::size_t i = l.First; i < l.First + l.Count; ++i) {
            text += static_cast<char>(layout.Glyphs[i].Codepoint);
        }
        return text;
    }

    static std::vector<std::string> Lines(const TextLayout& layout)
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < layout.Lines.size(); ++i) {
            lines.push_back(LineText(layout, i));
        }
        return lines;
    }

    // Borrowed from Font::Default(); the fixture does not delete it.
    Font* font = nullptr;
};

TEST_F(TextLayoutTest, MetricsComeFromTheFontAndScaleWithSize)
{
    EXPECT_GT(WidthOf("W"), WidthOf("i")) << "proportional glyphs";
    // Strictly less than the sum of the separate widths, so a layout that merely adds up advances
    // fails here.
    EXPECT_LT(WidthOf("AV"), WidthOf("A") + WidthOf("V")) << "kerning pulls A and V together";
    EXPECT_NEAR(WidthOf("Tallowgate", 72.0f), 2.0f * WidthOf("Tallowgate", 36.0f), 0.001f);
    EXPECT_FLOAT_EQ(WidthOf("ab   "), WidthOf("ab")) << "trailing spaces do not count";
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines)
{
    // Box widths are built from measured words, so the cases hold for the installed font's real
    // metrics. Adding 1 leaves room for either word but not for both with a space between.
    const float hello = std::max(WidthOf("Hello"), WidthOf("world"));  // the wider word
    const float w = WidthOf("W");
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // In the long word case the box holds three W and half a unit more, so seven of them split 3,
    // 3, 1. The last case has room for no glyph at all, and a line must still take one, or the
    // layout would never advance.
    const Case cases[] = {
        {"fits on one line", "Hello world", 10000.0f, true, {"Hello world"}},
        {"breaks at the space", "Hello world", hello + 1.0f, true, {"Hello", "world"}},
        {"spaces at the break are dropped", "Hello    world", hello + 1.0f, true, {"Hello", "world"}},
        {"exact width still fits", "Hello", hello, true, {"Hello"}},
        {"word wider than the box breaks between characters", "WWWWWWW", 3.0f * w + 0.5f, true, {"WWW", "WWW", "W"}},
        {"no wrapping runs past the box", "Hello world", hello + 1.0f, false, {"Hello world"}},
        {"newline starts a line even without wrapping", "Buy\nNow", 10000.0f, false, {"Buy", "Now"}},
        {"empty line between newlines", "a\n\nb", 10000.0f, true, {"a", "", "b"}},
        {"a box narrower than one glyph still moves on", "ab", 1.0f, true, {"a", "b"}},
    };
    TextLayout reused;  // laid out again for each case, as a label's layout is when its text changes
    for (const Case& c : cases) {
        const TextSettings settings{36.0f, {c.width, 500.0f}, TextAnchor::UpperLeft, c.wrap, 1.0f};
        const TextLayout layout = TextLayout::Build(*font, c.text, settings);
        EXPECT_EQ(Lines(layout), c.lines) << c.name;
        // Rebuilding over old results must discard them: the three lines of the empty-line case
        // are followed by a case with two, so a leftover line would show.
        TextLayout::BuildInto(*font, c.text, settings, reused);
        EXPECT_EQ(Lines(reused), c.lines) << c.name << ", laid out over the last case";
        // Glyphs left behind that no line refers to would not appear in Lines(), so the total is
        // compared as well.
        EXPECT_EQ(reused.Glyphs.size(), layout.Glyphs.size()) << c.name;
        EXPECT_EQ(reused.Size, layout.Size) << c.name;
        // Lines may overrun the box when wrapping is off, so the width limit is checked for
        // wrapped text that really did break.
        if (c.wrap && c.lines.size() > 1) {
            for (const auto& line : layout.Lines) {
                // A line of one glyph may be wider than a box narrower than that glyph.
                EXPECT_TRUE(line.Count == 1 || line.Width <= c.width + 0.01f) << c.name;
            }
        }
    }
}

TEST_F(TextLayoutTest, AlignsEachLineAndTheBlockInTheBox)
{
    const glm::vec2 box{600.0f, 300.0f};
    // Font metrics are stored for the base size, so they are scaled by 36 / BaseSize to match the
    // text size used below.
    const float lineHeight = font->LineSkip() * 36.0f / static_cast<float>(font->BaseSize());
    const float ascent = font->Ascent() * 36.0f / static_cast<float>(font->BaseSize());
    struct Case {
        TextAnchor alignment;
        float leftOfRoom;  // fraction of the spare width left of the line
        float topOfRoom;   // fraction of the spare height above the block
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 0.0f},   {TextAnchor::UpperCenter, 0.5f, 0.0f}, {TextAnchor::MiddleRight, 1.0f, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerLeft, 0.0f, 1.0f},  {TextAnchor::LowerRight, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The newline forces two lines of different widths, which shows that each line is aligned
        // by its own width and not by that of the block.
        const TextLayout layout = TextLayout::Build(*font, "Claim\nx2 Bonus", {36.0f, box, c.alignment, true, 1.0f});
        ASSERT_EQ(layout.Lines.size(), 2u);
        const std::string name = std::string(engine::k_TextAnchorNames[static_cast<int>(c.alignment)]);
        for (const auto& line : layout.Lines) {
            EXPECT_NEAR(line.Left, (box.x - line.Width) * c.leftOfRoom, 0.001f) << name;
            EXPECT_NEAR(layout.Glyphs[line.First].Pen.x, line.Left, 0.001f) << name;
        }
        // The block moves as a whole: if a line were 40 high, two lines would leave 220 of the
        // 300, and middle alignment would start at 110. The first baseline lies one ascent below
        // that top.
        const float top = (box.y - 2.0f * lineHeight) * c.topOfRoom;
        EXPECT_NEAR(layout.Lines[0].Baseline, top + ascent, 0.001f) << name;
        EXPECT_NEAR(layout.Lines[1].Baseline - layout.Lines[0].Baseline, lineHeight, 0.001f) << name;
        EXPECT_NEAR(layout.Size.y, 2.0f * lineHeight, 0.001f) << name;
    }
}

TEST_F(TextLayoutTest, GlyphInkSitsOnTheBaseline)
{
    const TextLayout layout = TextLayout::Build(*font, "Ag", {36.0f, {1000.0f, 100.0f}, TextAnchor::UpperLeft, true, 1.0f});
    ASSERT_EQ(layout.Glyphs.size(), 2u);
    const float baseline = layout.Lines[0].Baseline;
    // With y growing downwards, InkMax.y is the lowest ink of a glyph. The half unit of slack
    // allows for glyph edges that do not meet the baseline exactly.
    EXPECT_NEAR(layout.Glyphs[0].InkMax.y, baseline, 0.5f) << "A rests on the baseline";
    EXPECT_GT(layout.Glyphs[1].InkMax.y, baseline + 1.0f) << "g hangs below it";
    EXPECT_LT(layout.Glyphs[0].InkMin.y, baseline - 10.0f) << "A rises above it";
    EXPECT_GT(layout.Glyphs[1].Pen.x, layout.Glyphs[0].Pen.x);
}

TEST(Utf8Test, DecodesAndReplacesBadBytes)
{
    // The two bytes carry the bits of one code point: 0x03 shifted left by 6, plus 0x29, is 0xE9.
    EXPECT_EQ(engine::ui::DecodeUtf8("a\xC3\xA9"), (std::u32string{U'a', U'\u00E9'}));
    EXPECT_EQ(engine::ui::DecodeUtf8("\xE2\x82\xAC"), std::u32string{U'\u20AC'});
    // 0xFF cannot occur in valid UTF-8, so that byte alone becomes U+FFFD and decoding resumes at
    // the next one.
    EXPECT_EQ(engine::ui::DecodeUtf8("x\xFFy"), (std::u32string{U'x', 0xFFFD, U'y'}));
    EXPECT_EQ(engine::ui::DecodeUtf8("\xC3"), std::u32string{0xFFFD}) << "cut-off sequence";
    // The bracket is no continuation byte, so just the lead byte is replaced and the bracket must
    // survive as its own character.
    EXPECT_EQ(engine::ui::DecodeUtf8("\xC3("), (std::u32string{0xFFFD, U'('}));
}

class TextComponentTest : public uitest::UiFixture {};

TEST_F(TextComponentTest, LaysOutInItsOwnRectangleAndFollowsChanges)
{
    engine::SceneObject& object = MakeRect("Label", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300.0f, 200.0f}, {}});
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetText("Upgrade your gun now");
    const std::size_t wrapped = text.CurrentLayout().Lines.size();
    EXPECT_GT(wrapped, 1u) << "300 units is too narrow for one line at size 36";

    // The anchors are a single point, so the size delta is the full width. No explicit rebuild is
    // requested: the next CurrentLayout call has to notice the new rectangle by itself.
    object.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({2000.0f, 200.0f});
    EXPECT_EQ(text.CurrentLayout().Lines.size(), 1u) << "a wider rectangle lays out again";
    text.SetText("1.5K");
    EXPECT_EQ(text.CurrentLayout().Glyphs.size(), 4u) << "new text lays out again";
    EXPECT_GT(text.PreferredSize().x, 0.0f);
}

}  // namespace
