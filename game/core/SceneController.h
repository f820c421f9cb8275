// Switches one additional scene in and out beside a base scene that is never unloaded.
// Loads and unloads are multi-frame tasks: they begin at once, up to their first wait; start
// them on the world's task runner (or await them from another task) and they run to
// completion. The controller must outlive them.
#pragma once

#include "engine/time/Task.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Scene;
class World;
}  // namespace engine

class SceneController {
public:
    // A scene that may have been unloaded since: it resolves to the scene only while the
    // world still holds it, and is never dereferenced otherwise.
    class SceneHandle {
    public:
        SceneHandle() = default;
        explicit SceneHandle(engine::Scene& scene);

        // The scene while the world holds it (loaded or on its way out), else nullptr.
        [[nodiscard]] engine::Scene* Get() const;
        // Whether the scene exists and no unload was asked for.
        [[nodiscard]] bool IsLoaded() const;
        // The scene's name as it was when the handle was made.
        [[nodiscard]] const std::string& Name() const { return m_Name; }
        // Whether both handles name the same scene (two empty handles are the same).
        friend bool operator==(const SceneHandle& a, const SceneHandle& b)
        {
            return a.m_World == b.m_World && a.m_SceneId == b.m_SceneId;
        }

    private:
        engine::World* m_World = nullptr;
        std::uint64_t m_SceneId = 0;
        std::string m_Name;
    };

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
    // Loads scenes/<sceneName>.json beside the loaded scenes (on the next frame) and makes it
    // the active and the last scene. A missing or malformed scene file throws an
    // engine::ContentError at once; bad content inside it ends the task with the error
    // logged and no scene left behind.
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
    void RequireFile(std::string_view scene) const;
    engine::Task ReplaceLastScene(std::string scene);
    engine::Task ReplaceLastSceneByNew(std::string scene);
    engine::Task LoadFileAdditive(std::string sceneName);

    engine::World& m_World;
    SceneHandle m_LastScene;
    SceneHandle m_NeverUnloadScene;
};
