// Scene files: scenes/<Name>.json below the content root, {"objects": [node, ...]} with the
// nodes of Instantiate.h. Loading builds every root into the given scene; all the roots of
// one file together count as one instantiation against the object cap.
#pragma once

#include "engine/scene/ContentJson.h"

#include <string>
#include <string_view>

namespace engine {

class Content;
class Scene;
class World;

// The body of a scene file parsed from `text` ({"objects": [...]}); `file` names it in
// messages. Throws a ContentError on any fault (tools and fuzzing drive the loader this way).
[[nodiscard]] Json ParseSceneFile(std::string_view text, const std::string& file);
// Reads and checks scenes/<name>.json; throws a ContentError naming the file and place.
[[nodiscard]] Json ReadSceneFile(const Content& content, std::string_view name);
// Builds a parsed scene body into `scene`; `content` (may be null) holds the templates its
// nodes place. Throws a ContentError naming the file and place; roots built before the error
// are destroyed with it.
void BuildSceneFile(World& world, const Json& body, const Content* content, const std::string& file, Scene& scene);
// Builds every root of a parsed scene body without running any hook and frees them again:
// throws the ContentError loading it would throw.
void ValidateSceneFile(World& world, const Json& body, const Content* content, const std::string& file);
// Builds scenes/<name>.json into `scene` (ReadSceneFile, then BuildSceneFile).
void LoadSceneFile(World& world, const Content& content, std::string_view name, Scene& scene);
// Whether scenes/<name>.json exists (as anything: a folder there is reported when read).
[[nodiscard]] bool SceneFileExists(const Content& content, std::string_view name);
// "scenes/<name>.json", as messages name it.
[[nodiscard]] std::string SceneFilePath(std::string_view name);

}  // namespace engine
