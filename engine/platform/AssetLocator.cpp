/*
 * Chooses the content folder by probing candidates in a fixed order, and asks the system where the
 * running executable lies so two of them can be built from it.
 */
#include "engine/platform/AssetLocator.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsContentFolder(const fs::path& folder)
{
    // With the error_code overload, a missing or unreadable path counts as false instead of
    // throwing.
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder / "config", ec);
}

}  // namespace

fs::path AssetLocator::Find(const fs::path& executableFolder, const fs::path& sourceAssets)
{
    if (!executableFolder.empty()) {
        const fs::path installed = (executableFolder / k_InstalledFolder).lexically_normal();
        if (IsContentFolder(installed)) {
            return installed;
        }
    }
    if (IsContentFolder(sourceAssets)) {
        return sourceAssets;
    }
    if (!executableFolder.empty() && IsContentFolder(executableFolder / "assets")) {
        return executableFolder / "assets";
    }
    // Nothing qualified, yet the result is still a non-empty path, so a caller must not take it as
    // proof that the content exists.
    return sourceAssets.empty() ? fs::path("assets") : sourceAssets;
}

fs::path AssetLocator::ExecutableFolder()
{
#ifdef __EMSCRIPTEN__
    return "/";  // the page's file system holds the packed content at /assets
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
#endif
}

}  // namespace engine
