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
#include <string_view>

namespace engine {
class SpriteLibrary;
}

namespace Tallowgate {

// The scene the game starts from (scenes/Main.json).
constexpr std::string_view k_FirstScene = "Main";

struct SessionOptions {
    std::filesystem::path assets;    // the content folder; empty: the shipped assets/
    std::filesystem::path dataDir;   // the save folder; empty: the platform's data folder
    std::uint32_t seed = 1;
    std::string firstScene{k_FirstScene};
    // The game's own scene starts from its GameMain; a harness scene (the level test) runs
    // its own managers.
    bool needsGameMain = true;
};

class GameSession {
public:
    // The step of every frame of a headless run (tests, soaks, benchmarks): 1/60 s.
    static constexpr float k_FixedStep = 1.0f / 60.0f;

    explicit GameSession(SessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sets everything up and loads the first scene; false (with the reason logged) when the
    // content or the data folder cannot be used: the settings file does not hold a usable
    // save key and IV, the first scene does not load or has no GameMain to start the game (when
    // it needs one).
    [[nodiscard]] bool Boot();
    // One frame of the game. Once the game has reported that it cannot start, this logs the
    // reason once and the app stops (see Failed).
    void Frame(float dt);

    // Opens the sound device with the settings file's volume and the session's seed; where
    // there is none the game stays silent. Only a window's loop calls it: headless is silent.
    void StartSound();

    // Writes every progress record through the game's save store, as the game does when it is
    // closed (and a window when it loses focus); nothing before the game holds any progress.
    void SaveProgress();

    // True once the game cannot go on: content it needs at start failed to load.
    [[nodiscard]] bool Failed() const { return !m_Failure.empty(); }
    // What failed and in which file; empty while all is well.
    [[nodiscard]] const std::string& Failure() const { return m_Failure; }

    [[nodiscard]] engine::World& World() { return m_World; }
    [[nodiscard]] const std::filesystem::path& AssetsFolder() const { return m_Options.assets; }

    // The shipped content folder: an installed game's share/tallowgate, else the source
    // tree's assets/ (see engine::AssetLocator).
    [[nodiscard]] static std::filesystem::path DefaultAssetsFolder();

    // Every PNG under sprites/ becomes a sprite named by its path ("icons/Pistol"); the content
    // check loads them the same way.
    static void LoadSprites(const engine::Content& content, engine::SpriteLibrary& sprites);

private:

    SessionOptions m_Options;
    engine::World m_World;
    std::string m_Failure;
};

}  // namespace Tallowgate
