// One run of the game in a world: registers the game's types, opens the content folder and
// the data folder, starts the publisher SDK stand-in and loads the first scene. The app
// drives it frame by frame, with or without a window; tests drive it headless.
#pragma once

#include "engine/scene/Content.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::ui {
class SpriteLibrary;
}

namespace Tallowgate {

struct SessionOptions {
    std::filesystem::path assets;    // the content folder; empty: the shipped assets/
    std::filesystem::path dataDir;   // the save folder; empty: the platform's data folder
    std::uint32_t seed = 1;
    std::string firstScene = "Main";
};

class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sets everything up and loads the first scene; false (with the reason logged) when the
    // content or the data folder cannot be used.
    [[nodiscard]] bool Boot();
    void Frame(float dt) { m_World.Tick(dt); }

    [[nodiscard]] engine::World& World() { return m_World; }
    [[nodiscard]] const std::filesystem::path& AssetsFolder() const { return m_Options.assets; }

    // The shipped content folder: the source tree's assets/ when it exists, else assets/
    // beside the executable's folder.
    [[nodiscard]] static std::filesystem::path DefaultAssetsFolder();

private:
    // Every PNG under sprites/ becomes a sprite named by its path ("icons/Pistol").
    static void LoadSprites(const engine::Content& content, engine::ui::SpriteLibrary& sprites);

    SessionOptions m_Options;
    engine::World m_World;
};

}  // namespace Tallowgate
