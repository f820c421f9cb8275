// The content folder: templates that are not regular files or not JSON are reported with
// their path when used, configuration assets that refer to each other in a loop are refused,
// and templates parsed from text fail as template files do.
#include "engine/scene/Content.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An asset that names another asset of its type.
struct Chained {
    static constexpr std::string_view k_TypeName = "Chained";
    static void DeclareFields(engine::FieldList<Chained>& f) { f.Add("Next", &Chained::Next); }
    engine::AssetRef<Chained> Next;
};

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
    folder.Write("templates/Good.json", "{}")
        .MakeFolder("templates/sub/Folder.json")
        .MakeFifo("templates/Pipe.json")
        .Write("templates/Huge.json", R"({"components": [{"type": "X", "m_Speed": 1e400}]})");
    const engine::Content content(folder.Root());

    EXPECT_EQ(TemplateError(content, "Good"), "");
    EXPECT_EQ(TemplateError(content, "Folder"), "templates/sub/Folder.json: is a folder, not a file");
    EXPECT_EQ(TemplateError(content, "Pipe"), "templates/Pipe.json: is a FIFO, not a regular file");
    EXPECT_EQ(TemplateError(content, "Huge"),
              "templates/Huge.json: /components/0/m_Speed (line 1, column 46): number 1e400 is out of range");
}

TEST(Content, ParsedTemplatesFailAsTemplateFilesDo)
{
    const engine::Template tpl = engine::ParseTemplate(R"({"name": "Made"})", "Inline");
    EXPECT_EQ(tpl.name, "Inline");
    EXPECT_EQ(tpl.file, "Inline");
    EXPECT_EQ(tpl.root["name"], "Made");
    try {
        (void)engine::ParseTemplate(R"({"transform": {"position": [1e400, 0, 0]}})", "Inline");
        ADD_FAILURE() << "parsed";
    } catch (const engine::ContentError& e) {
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

    EXPECT_EQ(content.GetAsset<Chained>("ToEnd").Next.ptr, &content.GetAsset<Chained>("End"));
    try {
        (void)content.GetAsset<Chained>("First");
        ADD_FAILURE() << "a loop of assets loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("configuration assets refer to each other in a loop: First -> Second -> First"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(content.GetAsset<Chained>("End").Next.ptr, nullptr) << "a refused loop leaves the content usable";
}

}  // namespace
