#include "engine/scene/SceneFile.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::string SceneFilePath(std::string_view name)
{
    return "scenes/" + std::string(name) + ".json";
}
}  // namespace

bool SceneFileExists(const Content& content, std::string_view name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(content.Resolve(SceneFilePath(name)), ec);
}

void LoadSceneFile(World& world, const Content& content, std::string_view name, Scene& scene)
{
    const std::string file = SceneFilePath(name);
    const Json body = content.ReadJson(file);
    LoadContext ctx;
    ctx.file = file;
    if (!body.is_object() || !body.contains("objects") || !body["objects"].is_array()) {
        ctx.Fail("expected {\"objects\": [...]}");
    }
    // New roots go to the active scene, so make the target active while building.
    Scene& previous = world.ActiveScene();
    world.SetActiveScene(scene);
    std::vector<Ref<SceneObject>> built;
    try {
        const Json& objects = body["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            built.emplace_back(InstantiateNode(world, objects[i], &content, file, "/objects/" + std::to_string(i)));
        }
    } catch (...) {
        for (const auto& root : built) {
            if (root) {
                world.DestroyImmediate(*root);
            }
        }
        if (previous.IsLoaded()) {
            world.SetActiveScene(previous);
        }
        throw;
    }
    if (previous.IsLoaded()) {
        world.SetActiveScene(previous);
    }
}

}  // namespace engine
