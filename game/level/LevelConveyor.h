// The long belt beside the track. Its texture scrolls towards the runner's direction and it
// carries every item handed to it (the clips the player collects) along +z until the item
// reaches MaxZ; the item then stays where it stopped. One conveyor is registered at a time:
// the first live one stays, a newcomer removes its own object.
#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Tallowgate {

class LevelConveyor final : public engine::Component {
public:
    // The hop of an item onto the belt.
    static constexpr float k_LandingHeight = 0.1f;
    static constexpr float k_JumpHeight = 5.0f;
    static constexpr float k_JumpSeconds = 0.5f;
    // Items lie flat and at half size while carried.
    static constexpr float k_CarriedPitch = 90.0f;
    static constexpr float k_CarriedScale = 0.5f;
    static constexpr float k_TurnSeconds = 0.3f;
    // The texture moves at this share of the carrying speed per unit of texture scale.
    static constexpr float k_ScrollShare = -0.5f;

    static void DeclareFields(engine::FieldList<LevelConveyor>& f)
    {
        f.Add("m_TransportSpeed", &LevelConveyor::m_TransportSpeed);
    }

    // The registered conveyor, or null.
    [[nodiscard]] static LevelConveyor* Instance() { return s_Instance.GetLive(); }

    // World z at which carried items stop.
    [[nodiscard]] float MaxZ() const { return m_MaxZ; }
    void SetMaxZ(float maxZ) { m_MaxZ = maxZ; }
    [[nodiscard]] float TransportSpeed() const { return m_TransportSpeed; }
    // Items being carried now (destroyed ones are dropped at the next step).
    [[nodiscard]] std::size_t CarriedCount() const { return m_TransportingItems.size(); }
    [[nodiscard]] bool IsCarrying(const engine::SceneObject& item) const;

    // Hops the item onto the belt (at the belt's x, just above it, at the item's own z),
    // turning it flat and halving it; once landed it is carried.
    void TransportItem(engine::Transform& itemTrans);
    // The texture step: the belt's own material scrolls by the frame's carrying distance.
    void Move();
    // The carrying step: every carried item moves along +z; those at MaxZ or beyond stop.
    void Transport();

    void Awake() override;
    void Update() override;

private:
    float m_MaxZ = 0.0f;
    engine::Ref<engine::MeshRenderer> m_MeshRenderer;
    float m_TransportSpeed = 16.0f;
    std::vector<engine::Ref<engine::SceneObject>> m_TransportingItems;

    static inline engine::Ref<LevelConveyor> s_Instance;
};

}  // namespace Tallowgate
