// The scene controller. The base scene is refused by identity, so no name or handle given
// to UnloadScene can take it away; a scene file is read and checked before the last scene
// is unloaded, so a load that cannot succeed leaves the loaded scenes as they were.
#include "game/core/SceneController.h"

#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

using engine::SceneLoader;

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

// ---- Replacing the last scene -------------------------------------------------------------

engine::Task SceneController::LoadScene(std::string_view scene)
{
    RequireName(scene);
    engine::Json file = SceneLoader::Read(m_World.GetContent(), scene);
    return ReplaceLastScene(std::move(file), std::string(scene));
}

engine::Task SceneController::ReplaceLastScene(engine::Json file, std::string scene)
{
    co_await UnloadLastScene();
    co_await LoadFileAdditive(std::move(file), std::move(scene));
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
    const auto operation = SceneLoader::UnloadAsync(m_World, *target);
    while (!operation->Done) {
        co_await engine::NextFrame();
    }
}

engine::Task SceneController::UnloadScene(std::string_view sceneName)
{
    // The loaded scene of that name other than the base; the base itself is refused.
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
    engine::Json file = SceneLoader::Read(m_World.GetContent(), sceneName);
    return LoadFileAdditive(std::move(file), std::string(sceneName));
}

engine::Task SceneController::LoadFileAdditive(engine::Json file, std::string sceneName)
{
    const auto operation = SceneLoader::LoadAsync(m_World, sceneName, std::move(file));
    while (!operation->Done) {
        co_await engine::NextFrame();
    }
    engine::Scene* loaded = operation->Target.Get();
    if (loaded == nullptr) {
        throw std::runtime_error("scene \"" + sceneName + "\" did not load: " + operation->Error);
    }
    m_LastScene = operation->Target;
    m_World.SetActiveScene(*loaded);
}

void SceneController::LoadNewSceneAdditive(std::string_view sceneName)
{
    engine::Scene& scene = m_World.CreateScene(std::string(sceneName));
    m_World.SetActiveScene(scene);
    m_LastScene = SceneHandle(scene);
}
