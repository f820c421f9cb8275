// Which content folder the game plays when none is given: an installed copy's beside its
// bin/ folder first, then the source tree's, then assets/ beside the executable.
#include "engine/platform/AssetLocator.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

namespace {

using engine::AssetLocator;

TEST(AssetLocator, AnInstalledCopyComesBeforeTheSourceTree)
{
    const struct {
        const char* Name;
        std::vector<std::string> Folders;  // content folders made (each gets a config/)
        const char* Expected;              // below the root
    } cases[] = {
        {"installed and source", {"prefix/share/tallowgate", "source/assets", "prefix/bin/assets"}, "prefix/share/tallowgate"},
        {"run from the build tree", {"source/assets", "prefix/bin/assets"}, "source/assets"},
        {"beside the executable only", {"prefix/bin/assets"}, "prefix/bin/assets"},
        {"nothing: the source folder, for the error to name", {}, "source/assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        support::ContentFolder root;
        root.MakeFolder("prefix/bin");
        for (const std::string& folder : c.Folders) {
            root.MakeFolder(folder + "/config");
        }
        EXPECT_EQ(AssetLocator::Find(root.Root() / "prefix/bin", root.Root() / "source/assets"),
                  root.Root() / c.Expected);
    }
    support::ContentFolder root;
    root.MakeFolder("prefix/bin");
    root.MakeFolder("prefix/share/tallowgate");  // an empty leftover of an old install
    root.MakeFolder("source/assets/config");
    EXPECT_EQ(AssetLocator::Find(root.Root() / "prefix/bin", root.Root() / "source/assets"),
              root.Root() / "source/assets")
        << "a folder without the game's config/ is not content";
}

}  // namespace
