// Scene files: scenes/<Name>.json below the content root, {"objects": [node, ...]} with the
// nodes of Instantiate.h. Loading builds every root into the given scene.
#pragma once

#include <string_view>

namespace engine {

class Content;
class Scene;
class World;

// Builds scenes/<name>.json into `scene`. Throws a ContentError naming the file and place;
// roots built before the error are destroyed with it.
void LoadSceneFile(World& world, const Content& content, std::string_view name, Scene& scene);
// Whether scenes/<name>.json exists.
[[nodiscard]] bool SceneFileExists(const Content& content, std::string_view name);

}  // namespace engine
