// Switches one additional scene in and out beside a base scene that is never unloaded.
// Loads and unloads are multi-frame tasks: start them on the world's task runner (or await
// them from another task) and they run to completion. The controller must outlive them.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Task.h"

#include <string_view>

namespace engine {
class World;
}

class SceneController {
public:
    using SceneHandle = engine::SceneLoader::Handle;

    // `neverUnloadScene` is the base scene; it is also the last scene until a load.
    explicit SceneController(engine::Scene& neverUnloadScene);

    // Unloads the last scene, then loads scenes/<scene>.json beside the base. An empty name
    // throws std::invalid_argument "scene is invalid!", a missing or malformed scene file an
    // engine::ContentError; both before anything is unloaded.
    [[nodiscard]] engine::Task LoadScene(std::string_view scene);
    // Unloads the last scene, then makes a new empty scene of that name. An empty name throws
    // std::invalid_argument "scene is invalid!" before anything is unloaded.
    [[nodiscard]] engine::Task LoadNewScene(std::string_view scene);
    // Unloads `scene` unless it is the base scene or no longer loaded.
    [[nodiscard]] engine::Task UnloadScene(SceneHandle scene);
    // Unloads the loaded scene of that name, never the base scene.
    [[nodiscard]] engine::Task UnloadScene(std::string_view sceneName);
    // Loads scenes/<sceneName>.json beside the loaded scenes and makes it the active and the
    // last scene. A missing or malformed file throws an engine::ContentError at once.
    [[nodiscard]] engine::Task LoadSceneAdditive(std::string_view sceneName);
    // Makes a new empty scene of that name, the active and the last scene, at once.
    void LoadNewSceneAdditive(std::string_view sceneName);
    // Unloads the last scene unless it is the base scene; the last scene keeps its value.
    [[nodiscard]] engine::Task UnloadLastScene();

    // The scene loaded last (at first the base scene).
    [[nodiscard]] const SceneHandle& LastScene() const { return m_LastScene; }
    // The base scene.
    [[nodiscard]] const SceneHandle& NeverUnloadScene() const { return m_NeverUnloadScene; }

private:
    static void RequireName(std::string_view scene);
    engine::Task ReplaceLastScene(engine::Json file, std::string scene);
    engine::Task ReplaceLastSceneByNew(std::string scene);
    engine::Task LoadFileAdditive(engine::Json file, std::string sceneName);

    engine::World& m_World;
    SceneHandle m_LastScene;
    SceneHandle m_NeverUnloadScene;
};
