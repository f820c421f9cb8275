// A box collider: a box of `m_Size` around `m_Center` in the object's local space, stretched
// by the object's scale along its own axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void DeclareFields(FieldList<BoxCollider>& f);

    // Full edge lengths before the object's scale.
    [[nodiscard]] const glm::vec3& Size() const { return m_Size; }
    void SetSize(const glm::vec3& size);

private:
    void DescribeShape(ColliderDesc& desc) const override;

    glm::vec3 m_Size{1.0f};
};

}  // namespace engine
