/*
 * Reads scene files and builds or validates their root objects in file order. Reading only checks
 * the outer shape; faults inside a node surface when it is built or validated. Building borrows
 * the world's active scene for the time it takes, and one object budget runs through all the
 * roots.
 */
#include "engine/scene/SceneFile.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

void RequireObjects(const Json& body, const std::string& file)
{
    // The checks build on each other: the const lookup cannot add a missing key, so contains has
    // to come first.
    if (!body.is_object() || !body.contains("objects") || !body["objects"].is_array()) {
        throw ContentError(file + ": /: expected {\"objects\": [...]}");
    }
}

ObjectBudget BudgetFor(const std::string& file)
{
    return ObjectBudget{0, "scene file \"" + file + "\""};
}

std::string RootPath(std::size_t i)
{
    return "/objects/" + std::to_string(i);
}

}  // namespace

std::string SceneFilePath(std::string_view name)
{
    return "scenes/" + std::string(name) + ".json";
}

bool SceneFileExists(const Content& content, std::string_view name)
{
    std::error_code ec;
    return std::filesystem::exists(content.Resolve(SceneFilePath(name)), ec);
}

Json ParseSceneFile(std::string_view text, const std::string& file)
{
    Json body = ParseContentJson(text, file);
    RequireObjects(body, file);
    return body;
}

Json ReadSceneFile(const Content& content, std::string_view name)
{
    const std::string file = SceneFilePath(name);
    Json body = content.ReadJson(file);
    RequireObjects(body, file);
    return body;
}

void BuildSceneFile(World& world, const Json& body, const Content* content, const std::string& file, Scene& scene)
{
    RequireObjects(body, file);
    // New roots go to the active scene, so make the target active while building.
    Scene& previous = world.ActiveScene();
    world.SetActiveScene(scene);
    // Shared by all roots: two roots of 30'000 objects each break the 50'000 cap, though either
    // alone would pass.
    ObjectBudget budget = BudgetFor(file);
    std::vector<Ref<SceneObject>> built;
    try {
        const Json& objects = body["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            built.emplace_back(InstantiateNode(world, objects[i], content, file, RootPath(i), nullptr, &budget));
        }
    } catch (...) {
        // Roots finished before the error have already run their hooks and belong to the scene, so
        // they are destroyed one by one. The Ref reads as empty for a root that a hook has
        // destroyed meanwhile.
        for (const auto& root : built) {
            if (root) {
                world.DestroyImmediate(*root);
            }
        }
        // A hook may have asked to unload the previous scene during the build; the target then
        // stays active.
        if (previous.IsLoaded()) {
            world.SetActiveScene(previous);
        }
        throw;
    }
    if (previous.IsLoaded()) {
        world.SetActiveScene(previous);
    }
}

void ValidateSceneFile(World& world, const Json& body, const Content* content, const std::string& file)
{
    RequireObjects(body, file);
    ObjectBudget budget = BudgetFor(file);
    const Json& objects = body["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        ValidateNode(world, objects[i], content, file, RootPath(i), budget);
    }
}

void LoadSceneFile(World& world, const Content& content, std::string_view name, Scene& scene)
{
    BuildSceneFile(world, ReadSceneFile(content, name), &content, SceneFilePath(name), scene);
}

}  // namespace engine
