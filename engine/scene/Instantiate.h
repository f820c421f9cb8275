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
// Creation (Awake) and enable (OnEnable) run for the whole new hierarchy before these return;
// an instance placed at a pose is already there when they run, so a component that notes its
// start position in Awake or OnEnable notes the real one.
// Bad content throws a ContentError naming the file and the place; nothing is left behind.
// So does a template that places itself (directly or through others), a tree nested deeper
// than k_MaxObjectDepth and one instantiation that would make more than
// k_MaxObjectsPerInstantiation objects.
#pragma once

#include "engine/scene/Content.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>                // Required for: glm::vec3
#include <glm/gtc/quaternion.hpp>     // Required for: glm::quat

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class World;

// The most objects one instantiation may make: a level places a few hundred templates of up
// to ~50 objects each. Templates placing templates many times over reach this in a few
// levels and are refused instead of eating the memory.
inline constexpr std::size_t k_MaxObjectsPerInstantiation = 50'000;
// Scene objects nested deeper than this (children of children, through placed templates) are
// refused; hand-made hierarchies nest a handful of levels.
inline constexpr std::size_t k_MaxObjectDepth = 128;

// What one instantiation has made so far, counted against k_MaxObjectsPerInstantiation, and
// what it is called in messages (e.g. "template \"Gun\""). A scene file shares one among
// all its roots.
struct ObjectBudget {
    std::size_t created = 0;
    std::string what;
};

// A new instance of `tpl` under `parent` (or a root of the active scene), at its own pose.
SceneObject& Instantiate(World& world, const Template& tpl, SceneObject* parent = nullptr);
// The same for the template of that name in the world's content.
SceneObject& Instantiate(World& world, std::string_view templateName, SceneObject* parent = nullptr);
// A new instance of `tpl` at the world `position` and `rotation`, under `parent` (or a root of
// the active scene); it keeps the template's own scale.
SceneObject& Instantiate(World& world, const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent = nullptr);
// The same for the template of that name in the world's content.
SceneObject& Instantiate(World& world, std::string_view templateName, const glm::vec3& position,
                         const glm::quat& rotation, SceneObject* parent = nullptr);
// A node read from `file` at JSON path `where` (scene files build each root this way),
// counted against `budget` when given, else against a budget of its own.
SceneObject& InstantiateNode(World& world, const Json& node, const Content* content, const std::string& file,
                             const std::string& where = "", SceneObject* parent = nullptr,
                             ObjectBudget* budget = nullptr);
// Builds `tpl` without running any hook and frees it again: throws the ContentError an
// instantiation would throw (the content check uses this).
void ValidateTemplate(World& world, const Template& tpl);
// The same for one node of a file, counted against `budget`.
void ValidateNode(World& world, const Json& node, const Content* content, const std::string& file,
                  const std::string& where, ObjectBudget& budget);
// A copy of a live object with its whole hierarchy and every declared field; references
// into the copied hierarchy point at the copy, others stay as they were. Throws a
// ContentError when a component's type is not registered (it could not be copied).
SceneObject& Clone(World& world, SceneObject& source, SceneObject* parent = nullptr);
// A copy as above, at the world `position` and `rotation` under `parent`, with the source's scale.
SceneObject& Clone(World& world, SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                   SceneObject* parent = nullptr);

// The component of type T on the root of template `templateName`, default-constructed and
// given the template's field values, detached from any world: no object is built and no hook
// runs, and references to parts of the template stay empty. The level loader reads the bonus
// zone's start buffer and row spacing this way before it builds anything. Throws a
// ContentError naming the template when it, its component of that type or a field is wrong.
template <typename T>
[[nodiscard]] std::unique_ptr<T> ReadTemplateComponent(const Content& content, std::string_view templateName);
// The same for the component type `type` (T's typeid), as its base.
[[nodiscard]] std::unique_ptr<Component> ReadTemplateComponent(const Content& content, std::string_view templateName,
                                                               std::type_index type);

template <typename T>
std::unique_ptr<T> ReadTemplateComponent(const Content& content, std::string_view templateName)
{
    static_assert(std::is_base_of_v<Component, T>, "only components sit on templates");
    return std::unique_ptr<T>(static_cast<T*>(ReadTemplateComponent(content, templateName, typeid(T)).release()));
}

}  // namespace engine
