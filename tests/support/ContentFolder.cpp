/*
 * Builds a throwaway folder tree for tests: each maker passes its relative path through Prepare
 * and returns the object, so calls can be chained.
 */
#include "support/ContentFolder.h"

#include "support/Fifo.h"
#include "support/RunApp.h"

#include <fstream>
#include <stdexcept>

namespace support {

namespace fs = std::filesystem;

ContentFolder::ContentFolder() : m_Root(MakeTempDir("tg-content-"))
{
    if (m_Root.empty()) {
        throw std::runtime_error("ContentFolder: cannot make a temporary folder");
    }
}

ContentFolder::~ContentFolder()
{
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_Root, ec);
}

fs::path ContentFolder::Prepare(const std::string& relative) const
{
    const fs::path path = m_Root / relative;
    // Only the parents are made here; the last name stays free for the caller to create as a file,
    // folder or FIFO.
    fs::create_directories(path.parent_path());
    return path;
}

ContentFolder& ContentFolder::Write(const std::string& relative, std::string_view text)
{
    std::ofstream out(Prepare(relative), std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("ContentFolder: cannot write " + relative);
    }
    return *this;
}

ContentFolder& ContentFolder::MakeFolder(const std::string& relative)
{
    fs::create_directories(Prepare(relative));
    return *this;
}

ContentFolder& ContentFolder::MakeFifo(const std::string& relative)
{
    support::MakeFifo(Prepare(relative));
    return *this;
}

void WriteTenfoldTemplates(ContentFolder& folder, int levels)
{
    folder.Write("templates/T0.json", R"({"name": "Leaf"})");
    // Each file holds just ten references, so the files stay small while the objects multiply: T1
    // makes 1 + 10 = 11 and T2 makes 1 + 10 * 11 = 111.
    for (int k = 1; k <= levels; ++k) {
        std::string children;
        for (int i = 0; i < 10; ++i) {
            children += std::string(i ? ", " : "") + "{\"template\": \"T" + std::to_string(k - 1) + "\"}";
        }
        folder.Write("templates/T" + std::to_string(k) + ".json",
                     "{\"name\": \"T" + std::to_string(k) + "\", \"children\": [" + children + "]}");
    }
}

}  // namespace support
