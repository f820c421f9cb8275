// The content folder: templates that are not regular files or not JSON are reported with
// their path when used, configuration assets that refer to each other in a loop are refused,
// templates parsed from text fail as template files do, and level definitions are found by
// name, parsed once and read into records.
#include "engine/scene/Content.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An asset that names another asset of its type.
struct Chained {
    static constexpr std::string_view k_TypeName = "Chained";
    static void DeclareFields(engine::FieldList<Chained>& f) { f.Add("Next", &Chained::Next); }
    // Null in the file gives a null pointer; a name gives a pointer to the very object GetAsset
    // returns for it, not a copy.
    engine::AssetRef<Chained> Next;
};

// A level definition as a record: its track length and the templates it places.
struct LevelRecord {
    // GetLevel<LevelRecord> expects a level file to give this name as its "type"; the Untyped case
    // below shows the refusal when it is left out.
    static constexpr std::string_view k_TypeName = "LevelDefinition";
    static void DeclareFields(engine::FieldList<LevelRecord>& f)
    {
        f.Add("LevelLength", &LevelRecord::LevelLength).Add("Spawns", &LevelRecord::Spawns);
    }
    // Themed01 leaves the length out of its file and so keeps this 100.
    float LevelLength = 100.0f;
    std::vector<engine::TemplateRef> Spawns;
};

// Gives the error text, or an empty string when the template loads, so one comparison covers both
// outcomes. An exception of another type is not caught here and fails the test.
std::string TemplateError(const engine::Content& content, std::string_view name)
{
    try {
        (void)content.GetTemplate(name);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(Content, TemplateFilesThatCannotBeReadAreReportedWithTheirPath)
{
    support::ContentFolder folder;
    // Opening a FIFO for reading normally blocks until something opens it for writing, so the kind
    // of file has to be found out before it is read; otherwise this test would hang instead of
    // failing.
    folder.Write("templates/Good.json", "{}")
        .MakeFolder("templates/sub/Folder.json")
        .MakeFifo("templates/Pipe.json")
        .Write("templates/Huge.json", R"({"components": [{"type": "X", "m_Speed": 1e400}]})");
    const engine::Content content(folder.Root());

    // The bad entries beside it do not spoil a good template: a fault comes up only when the
    // template that has it is asked for.
    EXPECT_EQ(TemplateError(content, "Good"), "");
    // The template is asked for by its bare name although it lies in a subfolder; the message
    // gives the path with the subfolder.
    EXPECT_EQ(TemplateError(content, "Folder"), "templates/sub/Folder.json: is a folder, not a file");
    EXPECT_EQ(TemplateError(content, "Pipe"), "templates/Pipe.json: is a FIFO, not a regular file");
    // 1e400 is past the largest double, about 1.8e308. The number takes columns 42 to 46, and the
    // column reported is that of its last character.
    EXPECT_EQ(TemplateError(content, "Huge"),
              "templates/Huge.json: /components/0/m_Speed (line 1, column 46): number 1e400 is out of range");
}

TEST(Content, ParsedTemplatesFailAsTemplateFilesDo)
{
    const engine::Template tpl = engine::ParseTemplate(R"({"name": "Made"})", "Inline");
    // The name passed in stands for both the template's name and its file. The "name" key in the
    // text stays in the parsed tree and does not replace it.
    EXPECT_EQ(tpl.name, "Inline");
    EXPECT_EQ(tpl.file, "Inline");
    EXPECT_EQ(tpl.root["name"], "Made");
    try {
        (void)engine::ParseTemplate(R"({"transform": {"position": [1e400, 0, 0]}})", "Inline");
        ADD_FAILURE() << "parsed";
    } catch (const engine::ContentError& e) {
        // The same rule for the column as with files: 1e400 takes columns 29 to 33 here, and the
        // last one is reported.
        EXPECT_EQ(std::string(e.what()), "Inline: /transform/position/0 (line 1, column 33): number 1e400 is out of range");
    }
}

TEST(Content, AssetsReferringToEachOtherInALoopAreRefused)
{
    support::ContentFolder folder;
    folder.Write("config/First.json", R"({"type": "Chained", "Next": {"asset": "Second"}})")
        .Write("config/Second.json", R"({"type": "Chained", "Next": {"asset": "First"}})")
        .Write("config/End.json", R"({"type": "Chained", "Next": null})")
        .Write("config/ToEnd.json", R"({"type": "Chained", "Next": {"asset": "End"}})");
    const engine::Content content(folder.Root());

    // Compares addresses, so loading End through the reference and loading it directly must end at
    // one object.
    EXPECT_EQ(content.GetAsset<Chained>("ToEnd").Next.ptr, &content.GetAsset<Chained>("End"));
    try {
        (void)content.GetAsset<Chained>("First");
        ADD_FAILURE() << "a loop of assets loaded";
    } catch (const engine::ContentError& e) {
        // Searches inside the message, since only the part with the chain matters here. The chain
        // ends with the name it started from, which closes the loop.
        EXPECT_NE(std::string(e.what()).find("configuration assets refer to each other in a loop: First -> Second -> First"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(content.GetAsset<Chained>("End").Next.ptr, nullptr) << "a refused loop leaves the content usable";
}

}  // namespace

TEST(Content, LevelsAreFoundByNameBelowTheLevelsFolderAndParsedOnce)
{
    support::ContentFolder folder;
    // One level lies directly in the folder and one in a subfolder; the README must not turn up
    // among the names.
    folder.Write("levels/Level01.json", R"({"type": "LevelDefinition", "LevelLength": 80})")
        .Write("levels/themed/Themed01.json", R"({"type": "LevelDefinition", "Spawns": [{"template": "Gate"}]})")
        .Write("levels/README.md", "not a level")
        .Write("templates/Gate.json", "{}");
    const engine::Content content(folder.Root());

    EXPECT_EQ(content.LevelNames(), (std::vector<std::string>{"Level01", "Themed01"}));
    // This reference is held while the file is rewritten further down, so the parsed file has to
    // stay at its address.
    const engine::ContentFile& level = content.GetLevel("Level01");
    EXPECT_EQ(level.name, "Level01");
    EXPECT_EQ(level.file, "levels/Level01.json");
    EXPECT_EQ(level.root["LevelLength"], 80);
    EXPECT_EQ(content.FindFile("levels", "Themed01")->file, "levels/themed/Themed01.json");

    // Changes the length on disk from 80 to 5 after the first load. A second parse would show the
    // 5, so the 80 expected below proves that the first result is kept.
    folder.Write("levels/Level01.json", R"({"type": "LevelDefinition", "LevelLength": 5})");
    EXPECT_EQ(&content.GetLevel("Level01"), &level) << "parsed once";
    EXPECT_EQ(content.GetLevel("Level01").root["LevelLength"], 80);

    // The record is first asked for after the rewrite and still gets 80: it is filled from the
    // tree already parsed, not from the disk.
    const LevelRecord& record = content.GetLevel<LevelRecord>("Level01");
    EXPECT_FLOAT_EQ(record.LevelLength, 80.0f);
    EXPECT_TRUE(record.Spawns.empty());
    EXPECT_EQ(&content.GetLevel<LevelRecord>("Level01"), &record) << "read into a record once";
    const LevelRecord& special = content.GetLevel<LevelRecord>("Themed01");
    EXPECT_FLOAT_EQ(special.LevelLength, 100.0f) << "a field missing from the file keeps the default";
    ASSERT_EQ(special.Spawns.size(), 1u);
    EXPECT_EQ(special.Spawns[0].ptr, content.FindTemplate("Gate"));

    // An unknown name gives null here, while GetLevel throws for one, as the Level09 case of the
    // next test shows.
    EXPECT_EQ(content.FindFile("levels", "Level02"), nullptr);
    EXPECT_EQ(content.FindFile("levels", "themed/Themed01"), nullptr) << "found by name, not by path";
    EXPECT_TRUE(engine::Content(folder.Root() / "levels").LevelNames().empty()) << "no levels folder, no levels";
}

TEST(Content, BadLevelsNameTheFileAndThePlace)
{
    support::ContentFolder folder;
    // The value is missing after the colon, so the error points at column 44, the closing brace
    // found in its place.
    folder.Write("levels/Broken.json", R"({"type": "LevelDefinition", "LevelLength": })")
        .Write("levels/Untyped.json", R"({"LevelLength": 80})")
        .Write("levels/Misspelt.json", R"({"type": "LevelDefinition", "LevelLenght": 80})")
        .Write("levels/WrongValue.json", R"({"type": "LevelDefinition", "Spawns": [{"template": "Nowhere"}]})")
        .MakeFolder("levels/Folder.json");
    const engine::Content content(folder.Root());

    struct Case {
        const char* name;
        // Only the start of the expected text, which lets WrongValue stop after the place and
        // leave the reason open.
        std::string message;
    };
    const Case cases[] = {
        {"Broken", "levels/Broken.json: /LevelLength (line 1, column 44): syntax error"},
        {"Untyped", "levels/Untyped.json: /: expected \"type\": \"LevelDefinition\""},
        {"Misspelt", "levels/Misspelt.json: /: unknown field \"LevelLenght\""},
        {"WrongValue", "levels/WrongValue.json: /Spawns/0: "},
        {"Folder", "levels/Folder.json: is a folder, not a file"},
        {"Level09", "no file named \"Level09\" in \"" + (folder.Root() / "levels").string() + "\""},
    };
    for (const Case& c : cases) {
        try {
            (void)content.GetLevel<LevelRecord>(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::ContentError& e) {
            // With a start position of 0, rfind can match only at the very beginning, so this
            // tests for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
        }
    }

    // The files differ in folder but not in name, and levels are found by name alone, so listing
    // them has to fail rather than pick one. A new Content is made to look at the folder with both
    // in it.
    folder.Write("levels/a/Twin.json", "{}").Write("levels/b/Twin.json", "{}");
    const engine::Content twins(folder.Root());
    try {
        (void)twins.LevelNames();
        ADD_FAILURE() << "two levels of one name were listed";
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        // Each part is looked for by itself, so the order in which the two paths are named does
        // not matter.
        for (const char* part : {"levels/a/Twin.json", "levels/b/Twin.json", "share the name \"Twin\""}) {
            EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}
