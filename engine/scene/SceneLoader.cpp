// Scene files and the loads and unloads that run over frames. A load builds every root of
// the file into a new scene while that scene is briefly the active one (so objects made
// during their Awake land there too), then gives the active scene back.
#include "engine/scene/SceneLoader.h"

#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/time/Task.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace engine {

namespace {

constexpr std::array<std::string_view, 3> k_FileMembers = {"name", "comment", "objects"};

// Puts the active scene back however the build ends.
class ActiveSceneScope {
public:
    // The previous scene is noted in the initialiser list, before the body switches scenes; noted
    // afterwards, it would be the new scene itself.
    ActiveSceneScope(World& world, Scene& scene) : m_World(world), m_Previous(world.ActiveScene())
    {
        world.SetActiveScene(scene);
    }
    ~ActiveSceneScope()
    {
        // Looked up again through the handle because hooks run during the build may have unloaded
        // that scene. In that case the new scene stays active.
        if (Scene* previous = m_Previous.Get(); previous != nullptr && previous->IsLoaded()) {
            m_World.SetActiveScene(*previous);
        }
    }
    ActiveSceneScope(const ActiveSceneScope&) = delete;
    ActiveSceneScope& operator=(const ActiveSceneScope&) = delete;

private:
    World& m_World;
    SceneLoader::Handle m_Previous;
};

// One root of a scene file; a content error also says which root it was.
void BuildRoot(World& world, const Json& node, const Content* content, const std::string& file, std::size_t index)
{
    // The node is built without a path prefix, so its message counts from the root itself; the
    // suffix adds the place in the file, such as "(in /objects/3)" for the fourth root.
    try {
        (void)InstantiateNode(world, node, content, file);
    } catch (const ContentError& error) {
        throw ContentError(std::string(error.what()) + " (in /objects/" + std::to_string(index) + ")");
    }
}

// The name, JSON and operation are taken by value so that they live in the coroutine's frame after
// LoadAsync has returned. The world is held by reference and must outlive the task.
Task BuildLater(World& world, std::string name, Json file, std::shared_ptr<SceneLoader::Operation> operation)
{
    co_await NextFrame();
    try {
        // Load builds the whole scene in one go, so only the start is put off, not spread over
        // frames. If it throws, Target stays an empty handle.
        operation->Target = SceneLoader::Handle(SceneLoader::Load(world, name, file));
    } catch (const std::exception& error) {
        spdlog::error("Scene \"{}\" could not be loaded: {}", name, error.what());
        operation->Error = error.what();
    }
    // Set after a failure too, so whoever waits on Done has to look at Error before using Target.
    operation->Done = true;
}

Task WaitUntilGone(std::shared_ptr<SceneLoader::Operation> operation)
{
    // Get still finds a scene that is on its way out, so this checks once a frame until the world
    // has dropped it. IsLoaded would turn false too early, as soon as the unload was asked for.
    while (operation->Target.Get() != nullptr) {
        co_await NextFrame();
    }
    operation->Done = true;
}

}  // namespace

// ---- Handle -----------------------------------------------------------------------------

SceneLoader::Handle::Handle(Scene& scene)
    : m_World(&scene.GetWorld()), m_Address(reinterpret_cast<std::uintptr_t>(&scene)), m_Name(scene.Name())
{
}

Scene* SceneLoader::Handle::Get() const
{
    if (m_World == nullptr) {
        return nullptr;
    }
    // Searches the world's scenes on each call and compares addresses as plain numbers, so a stale
    // handle never touches freed memory.
    for (const auto& scene : m_World->Scenes()) {
        if (reinterpret_cast<std::uintptr_t>(scene.get()) == m_Address) {
            return scene.get();
        }
    }
    return nullptr;
}

bool SceneLoader::Handle::IsLoaded() const
{
    const Scene* scene = Get();
    return scene != nullptr && scene->IsLoaded();
}

// ---- Files ------------------------------------------------------------------------------

std::string SceneLoader::FileOf(std::string_view name)
{
    return "scenes/" + std::string(name) + ".json";
}

bool SceneLoader::Exists(const Content& content, std::string_view name)
{
    std::error_code error;
    // An empty name would otherwise look for "scenes/.json". A folder of the right name does not
    // count, and the error_code overload reports a file system error as false instead of throwing.
    return !name.empty() && std::filesystem::is_regular_file(content.Resolve(FileOf(name)), error);
}

Json SceneLoader::Read(const Content& content, std::string_view name)
{
    const std::string file = FileOf(name);
    if (!Exists(content, name)) {
        throw ContentError(file + ": no scene named \"" + std::string(name) + "\" in \"" +
                           content.Root().string() + "/scenes\"");
    }
    Json body = content.ReadJson(file);
    if (!body.is_object()) {
        throw ContentError(file + ": expected an object with \"objects\"");
    }
    // Unknown members are refused so that a misspelling such as "object" is reported and does not
    // load as an empty scene.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (std::find(k_FileMembers.begin(), k_FileMembers.end(), it.key()) == k_FileMembers.end()) {
            throw ContentError(file + ": unknown member \"" + it.key() + "\" of a scene");
        }
    }
    // A missing "objects" is accepted: Load then makes a scene without roots.
    if (const auto objects = body.find("objects"); objects != body.end() && !objects->is_array()) {
        throw ContentError(file + ": /objects: expected an array of scene objects");
    }
    return body;
}

// ---- Loading and unloading --------------------------------------------------------------

Scene& SceneLoader::Load(World& world, std::string_view name, const Json& file)
{
    // The scene is named after the argument; the "name" member inside the file is not read here.
    Scene& scene = world.CreateScene(std::string(name));
    const Content* content = world.HasContent() ? &world.GetContent() : nullptr;
    const std::string where = FileOf(name);
    try {
        // The scope ends with the try block, so on an error the previous scene is made active
        // again before the handler below unloads the half-built one.
        ActiveSceneScope building(world, scene);
        if (const auto objects = file.find("objects"); objects != file.end()) {
            for (std::size_t i = 0; i < objects->size(); ++i) {
                BuildRoot(world, (*objects)[i], content, where, i);
            }
        }
    } catch (...) {
        // Takes the roots built so far with it, so they need no clean-up of their own.
        world.UnloadScene(scene);
        throw;
    }
    return scene;
}

std::shared_ptr<SceneLoader::Operation> SceneLoader::LoadAsync(World& world, std::string name, Json file)
{
    auto operation = std::make_shared<Operation>();
    world.GetTasks().Start(BuildLater(world, std::move(name), std::move(file), operation));
    return operation;
}

std::shared_ptr<SceneLoader::Operation> SceneLoader::UnloadAsync(World& world, Scene& scene)
{
    auto operation = std::make_shared<Operation>();
    operation->Target = Handle(scene);
    // Waiting for this scene to go would never end, so the operation is finished at once and no
    // task is started. Target still names the scene.
    if (&scene == &world.PersistentScene()) {
        spdlog::warn("Scene \"{}\" holds the objects kept across scenes and is never unloaded", scene.Name());
        operation->Done = true;
        return operation;
    }
    world.UnloadScene(scene);
    world.GetTasks().Start(WaitUntilGone(operation));
    return operation;
}

}  // namespace engine
