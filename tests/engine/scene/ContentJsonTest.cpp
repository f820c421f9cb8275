// Reading content JSON: damaged text ends in a ContentError naming the file and the place,
// deep nesting is refused while parsing, messages stay short, and only regular files of a
// bounded size are read.
#include "engine/scene/ContentJson.h"

#include "engine/scene/ContentError.h"
#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The ContentError parsing `text` as "T.json" gives, or "" when it parses.
std::string ParseError(const std::string& text)
{
    // Catches ContentError alone, so an exception of another type, such as one from the JSON
    // library, escapes and fails the test.
    try {
        (void)engine::ParseContentJson(text, "T.json");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

std::string NestedArrays(std::size_t depth)
{
    // A depth of 3 gives [[[]]].
    return std::string(depth, '[') + std::string(depth, ']');
}

// A node with `depth` levels of children: {"children": [{"children": [ ... ]}]}.
std::string NestedChildren(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        // Each level opens an object and an array, so it adds two to the nesting: 50,000 levels
        // and the innermost {} are 100,001 deep.
        text += "{\"children\": [";
    }
    text += "{}";
    for (std::size_t i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// No message is longer than its file, place and reason need.
constexpr std::size_t k_LongestMessage = 4 * engine::k_ExcerptLength;

TEST(ContentJson, DamagedTextNamesTheFileAndThePlace)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> expected;
    };
    // The column of an out-of-range number is that of its last character: 1e400 fills columns 42
    // to 46. For a syntax error it is the character that broke the value, here the ] at column 14
    // after tru. Empty input reports column 0.
    const Case cases[] = {
        {"a number too large for a double", R"({"components": [{"type": "X", "m_Speed": 1e400}]})",
         {"T.json: /components/0/m_Speed (line 1, column 46): number 1e400 is out of range"}},
        {"a number too small for a double", "{\n  \"a\": 1,\n  \"b\": [2, -1e999]\n}",
         {"T.json: /b/1 (line 3, column 17): number -1e999 is out of range"}},
        {"a syntax error", R"({"a": [1, tru]})", {"T.json: /a/1 (line 1, column 14): syntax error", "tru"}},
        {"text after the value", R"({} x)", {"T.json: / (line 1, column 4): ", "syntax error"}},
        {"an unterminated long string", "{\"name\": \"" + std::string(100000, 'x'),
         {"T.json: /name (line 1, column ", "last read: '\"xxxx", "...'"}},
        {"an overlong number", "[" + std::string(100000, '9') + "e99999]", {"T.json: /0 (line 1, column ", "is out of range"}},
        {"nothing at all", "", {"T.json: / (line 1, column 0): ", "syntax error"}},
    };
    for (const Case& c : cases) {
        const std::string message = ParseError(c.text);
        for (const std::string& part : c.expected) {
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
        }
        // Some inputs run to 100,000 characters, so this fails if a message quotes a damaged token
        // in full.
        EXPECT_LE(message.size(), k_LongestMessage) << c.what << ": " << message;
    }
}

TEST(ContentJson, NestingIsBoundedWhileParsing)
{
    const std::size_t bound = engine::k_MaxJsonNesting;
    // The bound is inclusive: exactly this many levels parse, and the first case below adds one
    // more and is refused.
    EXPECT_EQ(ParseError(NestedArrays(bound)), "") << "nesting up to the bound is content";
    EXPECT_EQ(engine::ParseContentJson(NestedArrays(3), "T.json"), engine::Json::parse("[[[]]]"));

    struct Case {
        const char* what;
        std::string text;
        std::string place;
    };
    // The last case never closes its arrays, so a depth check made only after parsing would report
    // a syntax error instead of the nesting.
    const Case cases[] = {
        {"one level past the bound", NestedArrays(bound + 1), "/0/0/0/0"},
        {"100,000 nested arrays", NestedArrays(100000), "/0/0/0/0"},
        {"children 50,000 deep", NestedChildren(50000), "/children/0/children/0"},
        {"an unclosed deep array", std::string(100000, '['), "/0/0/0/0"},
    };
    for (const Case& c : cases) {
        const std::string message = ParseError(c.text);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix: the place is cut at its front and keeps its deepest segments.
        EXPECT_EQ(message.rfind("T.json: .../", 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("nested deeper than " + std::to_string(bound) + " levels"), std::string::npos)
            << c.what << ": " << message;
        EXPECT_LE(message.size(), k_LongestMessage) << c.what << ": " << message;
    }
}

TEST(ContentJson, ExcerptsAreShortAndSayWhenCut)
{
    const std::size_t n = engine::k_ExcerptLength;
    EXPECT_EQ(engine::Excerpt("short"), "short");
    EXPECT_EQ(engine::Excerpt(std::string(n, 'a')), std::string(n, 'a'));
    // One character too many costs three more for the dots, so the result is exactly n long again.
    EXPECT_EQ(engine::Excerpt(std::string(n + 1, 'a')), std::string(n - 3, 'a') + "...");
    // A path loses its front instead. The last n - 3 characters hold no slash here, so the cut
    // cannot move to a segment start and falls inside the name.
    EXPECT_EQ(engine::ExcerptPath("/a" + std::string(n, 'b')), "..." + std::string(n - 3, 'b'));
    std::string path;
    while (path.size() <= n) {
        path += "/children/0";
    }
    path += "/name";
    const std::string tail = engine::ExcerptPath(path);
    EXPECT_EQ(tail.rfind(".../", 0), 0u) << "starts at a whole segment: " << tail;
    // Dropping the three dots leaves the slash, so what remains must be an unchanged tail of the
    // full path.
    EXPECT_TRUE(path.ends_with(tail.substr(3))) << tail;
    EXPECT_LE(tail.size(), n);

    // Two-byte characters: a cut never splits one (the message stays valid UTF-8).
    std::string accents;
    // n characters of two bytes make 2n bytes, so a cut by byte count alone could land in the
    // middle of one.
    for (std::size_t i = 0; i < n; ++i) {
        accents += "\xC3\xA9";
    }
    for (const std::string& cut : {engine::Excerpt(accents), engine::ExcerptPath(accents)}) {
        EXPECT_LE(cut.size(), n);
        // dump() throws on a string that is not valid UTF-8, which turns a split character into a
        // test failure.
        EXPECT_NO_THROW((void)engine::Json(cut).dump()) << "split a character: " << cut;
    }
}

TEST(ContentJson, ValueExcerptsNeverWriteOutTheWholeValue)
{
    // 100,000 arrays inside each other, built by moves: writing it all out would recurse
    // 100,000 deep.
    engine::Json deep = engine::Json::array();
    for (int i = 0; i < 100000; ++i) {
        engine::Json outer = engine::Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    const std::string excerpt = engine::ExcerptJson(deep);
    // The excerpt is nothing but opening brackets: it stops at its length limit long before the
    // innermost array.
    EXPECT_EQ(excerpt, std::string(engine::k_ExcerptLength - 3, '[') + "...");

    engine::Json wide = engine::Json::object();
    for (int i = 0; i < 10000; ++i) {
        // Together the values hold 10 million characters, which checks a broad value as the nested
        // arrays check a deep one.
        wide["key" + std::to_string(i)] = std::string(1000, 'v');
    }
    EXPECT_LE(engine::ExcerptJson(wide).size(), engine::k_ExcerptLength);
    // A value that fits is written whole, in compact form and without dots.
    EXPECT_EQ(engine::ExcerptJson(engine::Json::parse(R"({"a":[1,true,null],"b":"x"})")), R"({"a":[1,true,null],"b":"x"})");
}

TEST(ContentJson, OnlyRegularFilesOfABoundedSizeAreRead)
{
    support::ContentFolder folder;
    folder.Write("good.json", R"({"a": 1})").MakeFolder("folder.json").MakeFifo("pipe.json").Write("big.json", "");
    // Gives the file its size without writing the content. One byte over the limit of 16777216
    // makes the 16777217 in the expected message.
    std::filesystem::resize_file(folder.Root() / "big.json", engine::k_MaxContentFileBytes + 1);

    EXPECT_EQ(engine::ReadContentFile(folder.Root() / "good.json", "good.json"), R"({"a": 1})");
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    // Messages start with the name passed as the second argument, not with the path on disk, so
    // every case expects X.json.
    const Case cases[] = {
        {folder.Root() / "folder.json", "X.json: is a folder, not a file"},
        {folder.Root() / "pipe.json", "X.json: is a FIFO, not a regular file"},  // would block if opened plainly
        {"/dev/zero", "X.json: is a device, not a regular file"},                  // would never end
        {folder.Root() / "big.json", "X.json: is 16777217 bytes, more than the 16777216 a content file may have"},
        {folder.Root() / "missing.json", "X.json: cannot be read (No such file or directory)"},
    };
    for (const Case& c : cases) {
        try {
            (void)engine::ReadContentFile(c.path, "X.json");
            ADD_FAILURE() << c.path << " was read";
        } catch (const engine::ContentError& e) {
            // Compares the whole message, so extra text around the reason would fail as well.
            EXPECT_EQ(std::string(e.what()), c.message) << c.path;
        }
    }
}

}  // namespace
