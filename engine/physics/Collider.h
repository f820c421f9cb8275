// The base of the trigger colliders on scene objects. While its object is active and the
// collider enabled, it takes part in the world's physics; the physics system syncs its pose
// each frame and sends trigger enter and exit to every component of both objects.
#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string_view>

namespace engine {

class PhysicsSystem;

class Collider : public Component {
public:
    // Only pairs where at least one collider is a trigger report contacts.
    [[nodiscard]] bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger);
    // The shape's centre in the object's local space.
    [[nodiscard]] const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);
    // The tag of the collider's object (what the game's triggers compare).
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    // The shape as the physics world takes it (layer from the object, id of this collider).
    [[nodiscard]] ColliderDesc Describe() const;
    // The handle in the world's physics while registered, else the null handle.
    [[nodiscard]] ColliderId PhysicsId() const { return m_PhysicsId; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class Self>
    static void DeclareBaseFields(FieldList<Self>& f)
    {
        f.Add("m_Center", &Collider::m_Center).Add("m_IsTrigger", &Collider::m_IsTrigger);
    }

    // Fills in the shape and its size.
    virtual void DescribeShape(ColliderDesc& desc) const = 0;
    // Passes a changed shape to the physics when registered.
    void Reshape();

private:
    friend class PhysicsSystem;

    glm::vec3 m_Center{0.0f};
    bool m_IsTrigger = false;
    ColliderId m_PhysicsId;
    std::size_t m_RegistryIndex = 0;  // place in the physics system's list
};

}  // namespace engine
