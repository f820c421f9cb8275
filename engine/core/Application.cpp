/*
 * Keeps one process-wide path; the setter assigns into it, so references returned earlier see the
 * new value.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
std::filesystem::path& DataPath()
{
    static std::filesystem::path path;
    return path;
}
}  // namespace

const std::filesystem::path& Application::PersistentDataPath()
{
    return DataPath();
}

void Application::SetPersistentDataPath(std::filesystem::path folder)
{
    DataPath() = std::move(folder);
}

}  // namespace engine
