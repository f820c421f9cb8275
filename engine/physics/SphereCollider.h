// A sphere collider: a sphere of `m_Radius` around `m_Center` in the object's local space;
// the object's largest scale component scales the radius, so it stays round.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void DeclareFields(FieldList<SphereCollider>& f);

    // The radius before the object's scale.
    [[nodiscard]] float Radius() const { return m_Radius; }
    void SetRadius(float radius);

private:
    void DescribeShape(ColliderDesc& desc) const override;

    float m_Radius = 0.5f;
};

}  // namespace engine
