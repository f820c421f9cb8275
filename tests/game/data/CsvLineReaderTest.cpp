/*
 * Checks how table text is cut into lines, whichever line break it uses, and how the lines are
 * counted. A helper drains a reader into a vector so that whole texts can be compared at once,
 * while the counting test calls the reader step by step.
 */
#include "game/data/CsvLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tallowgate::CsvLineReader;

std::vector<std::string> ReadAll(std::string_view text)
{
    CsvLineReader reader(text);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line)) {
        // The next call overwrites the view, so the line is copied into a string first.
        lines.emplace_back(line);
    }
    return lines;
}

struct LineCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;
};

TEST(CsvLineReader, SplitsAtEveryKindOfLineBreak)
{
    // The last literal is split before "b" because b is a hexadecimal digit and would be taken
    // into the \xBF escape.
    const std::vector<LineCase> cases = {
        {"line feeds", "a\nb\nc", {"a", "b", "c"}},
        {"carriage return and line feed", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"lone carriage returns", "a\rb\rc\r", {"a", "b", "c"}},
        {"mixed breaks", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"line feed then carriage return is two breaks", "a\n\rb", {"a", "", "b"}},
        {"a final break adds no empty line", "a\n", {"a"}},
        {"blank lines in between are kept", "a\n\n\nb", {"a", "", "", "b"}},
        {"a lone break is one empty line", "\n", {""}},
        {"nothing at all is no line", "", {}},
        {"the byte-order mark is dropped", "\xEF\xBB\xBFId\n1", {"Id", "1"}},
        {"a byte-order mark alone is no line", "\xEF\xBB\xBF", {}},
        {"a byte-order mark later on is text", "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(ReadAll(c.Text), c.Lines) << c.Name;
    }
}

TEST(CsvLineReader, CountsLinesFromOne)
{
    CsvLineReader reader("a\r\nb\rc");
    std::string_view line;
    EXPECT_EQ(reader.LineNumber(), 0);
    ASSERT_TRUE(reader.ReadLine(line));
    ASSERT_TRUE(reader.ReadLine(line));
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "c");
    EXPECT_EQ(reader.LineNumber(), 3);
    EXPECT_FALSE(reader.ReadLine(line));
    // A read that finds no line leaves the count alone, so after the end it still gives the last
    // line, 3.
    EXPECT_EQ(reader.LineNumber(), 3);
}

}  // namespace
