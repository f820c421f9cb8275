// Building scene objects from templates and copying live ones. A node of a template or scene
// file reads:
//
//   { "name": "Gun", "tag": "Player", "layer": "Player", "active": true,
//     "transform": { "position": [0, 1, 0], "euler": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "PlayerGun", "enabled": true, "m_Speed": 5 } ],
//     "children": [ ... ] }
//
// or, to place another template inside, { "template": "Muzzle", "name": ..., "active": ...,
// "transform": ... } (only those members override the placed template's root). Every member
// is optional; a field missing from the JSON keeps the class's default. References by path
// ({"path": "Body/Muzzle"}) are relative to the root of the file they are written in.
//
// Creation (Awake) and enable (OnEnable) run for the whole new hierarchy before these return.
// Bad content throws a ContentError naming the file and the place; nothing is left behind.
#pragma once

#include "engine/scene/Content.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <string_view>

namespace engine {

class World;

// A new instance of `tpl` under `parent` (or a root of the active scene), at its own pose.
SceneObject& Instantiate(World& world, const Template& tpl, SceneObject* parent = nullptr);
// The same for the template of that name in the world's content.
SceneObject& Instantiate(World& world, std::string_view templateName, SceneObject* parent = nullptr);
// A node read from `file` at JSON path `where` (scene files build each root this way).
SceneObject& InstantiateNode(World& world, const Json& node, const Content* content, const std::string& file,
                             const std::string& where = "", SceneObject* parent = nullptr);
// Builds `tpl` without running any hook and frees it again: throws the ContentError an
// instantiation would throw (the content check uses this).
void ValidateTemplate(World& world, const Template& tpl);
// A copy of a live object with its whole hierarchy and every declared field; references
// into the copied hierarchy point at the copy, others stay as they were. Throws a
// ContentError when a component's type is not registered (it could not be copied).
SceneObject& Clone(World& world, SceneObject& source, SceneObject* parent = nullptr);

}  // namespace engine
