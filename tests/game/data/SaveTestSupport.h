// Helpers of the save tests: the test cipher settings and a fresh, self-removing data folder.
#pragma once

#include "engine/scene/World.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SimpleAESEncryption.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace SaveTest {

// The key and IV the test files in tests/data/save were made with.
inline Tallowgate::SaveSettings TestSettings()
{
    return Tallowgate::SaveSettings::LoadFromFile(std::filesystem::path(TG_TEST_DATA) / "save/TestSettings.json");
}

// Gives `world` the test key and IV, as the content's settings file gives the game its own;
// save stores made in it afterwards use them.
inline void UseTestCipher(engine::World& world)
{
    world.Services().Get<Tallowgate::SaveSettings>() = TestSettings();
}

inline std::filesystem::path DataFile(const std::string& name)
{
    return std::filesystem::path(TG_TEST_DATA) / "save" / name;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A new empty folder under the system's temporary folder, removed with everything in it.
class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowgate-save-XXXXXX").string();
        m_Path = ::mkdtemp(pattern.data());
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_Path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

    // The names of the files in the folder.
    [[nodiscard]] std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path m_Path;
};

// A world with the test cipher and one object carrying the game's save store over `folder`,
// registered as the instance the records' Save() goes through.
class ManagedStore {
public:
    explicit ManagedStore(const std::filesystem::path& folder) : m_Store(MakeStore(m_World, folder)) {}

    [[nodiscard]] engine::World& World() { return m_World; }
    [[nodiscard]] Tallowgate::SaveManager& Store() { return m_Store; }

private:
    static Tallowgate::SaveManager& MakeStore(engine::World& world, const std::filesystem::path& folder)
    {
        UseTestCipher(world);
        return world.CreateObject("SaveManager").AddComponent<Tallowgate::SaveManager>(folder);
    }

    engine::World m_World;
    Tallowgate::SaveManager& m_Store;
};

}  // namespace SaveTest
