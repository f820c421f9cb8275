// The scene controller. The base scene is refused by identity, so no name or handle given
// to UnloadScene can take it away; the scene file is checked before the last scene is
// unloaded, so asking for a scene that does not exist leaves everything loaded.
#include "game/core/SceneController.h"

#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

// ---- Scene handles ------------------------------------------------------------------------

SceneController::SceneHandle::SceneHandle(engine::Scene& scene)
    : m_World(&scene.GetWorld()), m_SceneId(scene.Id()), m_Name(scene.Name())
{
}

engine::Scene* SceneController::SceneHandle::Get() const
{
    if (m_World == nullptr) {
        return nullptr;
    }
    for (const auto& scene : m_World->Scenes()) {
        if (scene->Id() == m_SceneId) {
            return scene.get();
        }
    }
    return nullptr;
}

bool SceneController::SceneHandle::IsLoaded() const
{
    const engine::Scene* scene = Get();
    return scene != nullptr && scene->IsLoaded();
}

// ---- Checks -------------------------------------------------------------------------------

SceneController::SceneController(engine::Scene& neverUnloadScene)
    : m_World(neverUnloadScene.GetWorld()), m_LastScene(neverUnloadScene), m_NeverUnloadScene(neverUnloadScene)
{
}

void SceneController::RequireName(std::string_view scene)
{
    if (scene.empty()) {
        throw std::invalid_argument("scene is invalid!");
    }
}

void SceneController::RequireFile(std::string_view scene) const
{
    const engine::Content& content = m_World.GetContent();
    if (!engine::SceneFileExists(content, scene)) {
        throw engine::ContentError(engine::SceneFilePath(scene) + ": no scene named \"" + engine::Excerpt(scene) +
                                   "\" in \"" + content.Root().string() + "/scenes\"");
    }
    // Read once ahead as well, so that a file that cannot be a scene is refused while the
    // last scene is still loaded (scene switches are rare; the second read costs little).
    (void)engine::ReadSceneFile(content, scene);
}

// ---- Replacing the last scene -------------------------------------------------------------

engine::Task SceneController::LoadScene(std::string_view scene)
{
    RequireName(scene);
    RequireFile(scene);
    return ReplaceLastScene(std::string(scene));
}

engine::Task SceneController::ReplaceLastScene(std::string scene)
{
    co_await UnloadLastScene();
    co_await LoadFileAdditive(std::move(scene));
}

engine::Task SceneController::LoadNewScene(std::string_view scene)
{
    RequireName(scene);
    return ReplaceLastSceneByNew(std::string(scene));
}

engine::Task SceneController::ReplaceLastSceneByNew(std::string scene)
{
    co_await UnloadLastScene();
    LoadNewSceneAdditive(scene);
}

// ---- Unloading ------------------------------------------------------------------------------

engine::Task SceneController::UnloadLastScene()
{
    if (!(m_LastScene == m_NeverUnloadScene)) {
        co_await UnloadScene(m_LastScene);
    }
}

engine::Task SceneController::UnloadScene(SceneHandle scene)
{
    if (scene == m_NeverUnloadScene) {
        spdlog::warn("SceneController: scene \"{}\" is the base scene and is never unloaded", scene.Name());
        co_return;
    }
    engine::Scene* target = scene.Get();
    if (target == nullptr || !target->IsLoaded()) {
        co_return;
    }
    if (target == &m_World.PersistentScene()) {
        spdlog::warn("SceneController: scene \"{}\" keeps the objects that outlive scenes and is never unloaded",
                     target->Name());
        co_return;
    }
    // The world frees an unloaded scene at the end of the frame; wait until it is gone.
    m_World.UnloadScene(*target);
    while (scene.Get() != nullptr) {
        co_await engine::NextFrame();
    }
}

engine::Task SceneController::UnloadScene(std::string_view sceneName)
{
    for (const auto& scene : m_World.Scenes()) {
        SceneHandle handle(*scene);
        if (scene->IsLoaded() && scene->Name() == sceneName && !(handle == m_NeverUnloadScene)) {
            return UnloadScene(handle);
        }
    }
    if (m_NeverUnloadScene.Name() == sceneName) {
        return UnloadScene(m_NeverUnloadScene);  // refused with a warning
    }
    spdlog::warn("SceneController: no loaded scene \"{}\" to unload", sceneName);
    return UnloadScene(SceneHandle{});
}

// ---- Loading beside the loaded scenes -------------------------------------------------------

engine::Task SceneController::LoadSceneAdditive(std::string_view sceneName)
{
    RequireName(sceneName);
    RequireFile(sceneName);
    return LoadFileAdditive(std::string(sceneName));
}

engine::Task SceneController::LoadFileAdditive(std::string sceneName)
{
    // Loading takes effect on a later frame, as a scene streamed in by the engine would.
    co_await engine::NextFrame();
    engine::Scene& scene = m_World.CreateScene(sceneName);
    try {
        engine::LoadSceneFile(m_World, m_World.GetContent(), sceneName, scene);
    } catch (...) {
        m_World.UnloadScene(scene);
        throw;
    }
    m_LastScene = SceneHandle(scene);
    m_World.SetActiveScene(scene);
}

void SceneController::LoadNewSceneAdditive(std::string_view sceneName)
{
    engine::Scene& scene = m_World.CreateScene(std::string(sceneName));
    m_World.SetActiveScene(scene);
    m_LastScene = SceneHandle(scene);
}
