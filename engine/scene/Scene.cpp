#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(World& world, std::string name) : m_World(world), m_Name(std::move(name))
{
    static std::uint64_t s_NextId = 1;
    m_Id = s_NextId++;
}

SceneObject* Scene::FindRoot(std::string_view name) const
{
    for (const auto& root : m_Roots) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object)
{
    object->m_Scene = this;
    m_Roots.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& object)
{
    // From the back: the roots released most are the newest (short-lived spawns) and the
    // world frees its roots last first, which makes tearing down a world linear.
    const auto it = std::find_if(m_Roots.rbegin(), m_Roots.rend(), [&](const auto& p) { return p.get() == &object; });
    if (it == m_Roots.rend()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_Roots.erase(std::next(it).base());
    owned->m_Scene = nullptr;
    return owned;
}

}  // namespace engine
