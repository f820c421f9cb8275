// A content folder made by a test in the temporary folder: files written from text, and
// entries that are not regular files (folders, FIFOs) where a file is expected. Removed
// with the object.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

class ContentFolder {
public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return m_Root; }
    // Writes `text` to `relative` below the root, making the folders on the way.
    ContentFolder& Write(const std::string& relative, std::string_view text);
    // A folder named `relative`.
    ContentFolder& MakeFolder(const std::string& relative);
    // A FIFO named `relative`: opening it for reading blocks until someone writes.
    ContentFolder& MakeFifo(const std::string& relative);

private:
    std::filesystem::path Prepare(const std::string& relative) const;
    std::filesystem::path m_Root;
};

// Templates T0 to T<levels> in `folder`, each placing the one below it ten times: T<k> makes
// 1 + 10 * T<k-1> objects, so T4 makes 11,111 and T5 111,111.
void WriteTenfoldTemplates(ContentFolder& folder, int levels);

}  // namespace support
