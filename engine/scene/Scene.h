// A scene: a named set of root objects that is loaded and unloaded as one. The world keeps
// one active scene, which receives new root objects, and a persistent scene for objects
// marked to survive scene changes.
#pragma once

#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return m_Name; }
    // Unique for the life of the process: a scene made later never shares it.
    [[nodiscard]] std::uint64_t Id() const { return m_Id; }
    [[nodiscard]] World& GetWorld() const { return m_World; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_Roots; }
    // False once an unload was asked for; the roots go at the end of the frame.
    [[nodiscard]] bool IsLoaded() const { return m_Loaded; }
    // The first root object with this name, or nullptr.
    [[nodiscard]] SceneObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class SceneObject;

    void AdoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& object);

    World& m_World;
    std::string m_Name;
    std::uint64_t m_Id;
    bool m_Loaded = true;
    std::vector<std::unique_ptr<SceneObject>> m_Roots;
};

}  // namespace engine
