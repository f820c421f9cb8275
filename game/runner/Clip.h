// A clip of cartridges standing on the track. Every hit fills one cartridge; when all are
// filled, or when the runner touches it, it is sent off: it hops onto the side conveyor with
// the filled cartridges only and rides to the reload zone, which empties it into the guns it
// loads and then throws it away.
//
// Life: waiting (cartridges see-through) -> filling (hits) -> applied (on the conveyor) ->
// queued in the zone -> emptied -> flying away -> destroyed.
#pragma once

#include "game/level/Spawnable.h"

#include "engine/render/TextLabel.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: the throw-away's offset

#include <string>
#include <vector>

namespace Tallowgate {

class ClipBullet;

class Clip final : public Spawnable {
public:
    // The throw-away: a hop down and off to the left while it tumbles several whole turns.
    static constexpr glm::vec3 k_ThrowOffset{-4.0f, -3.0f, 0.0f};
    static constexpr float k_ThrowHeight = 3.0f;
    static constexpr float k_ThrowSeconds = 2.0f;
    // Degrees of tumble about x and y, and about z, drawn in [min, max).
    static constexpr int k_SpinMin = 500;
    static constexpr int k_SpinMax = 1000;
    static constexpr int k_RollMin = 1500;
    static constexpr int k_RollMax = 2500;

    static void DeclareFields(engine::FieldList<Clip>& f);

    // ---- Properties -------------------------------------------------------------------
    // Cartridges filled and still in the clip.
    [[nodiscard]] int LoadCount() const { return m_LoadCount; }
    // Cartridges the clip holds when full.
    [[nodiscard]] int Size() const { return static_cast<int>(m_Bullets.size()); }
    // Sent to the conveyor.
    [[nodiscard]] bool Applied() const { return m_Applied; }
    // Thrown away (or being thrown).
    [[nodiscard]] bool Cleared() const { return m_Cleared; }
    // Applied and still on its way to the zone: hopping onto the belt or riding it.
    [[nodiscard]] bool IsOnItsWay() const;
    [[nodiscard]] const engine::TextLabel* NumText() const { return m_NumText.Get(); }
    [[nodiscard]] ClipBullet* BulletAt(int index) const;

    // ---- Operations -------------------------------------------------------------------
    // Fills the next cartridge; the last one sends the clip off.
    void AddBullet();
    // The label shows the filled count against the clip's own size ("4/6").
    void UpdateNumText();
    // Sends the clip to the conveyor, carrying only its filled cartridges (once).
    void Apply();
    // The last filled cartridge, taken out (the label is left as it is); null when empty.
    ClipBullet* PopBullet();
    // Throws the clip away; it is destroyed when it lands. A second call does nothing.
    void Clear();
    // The zone takes the clip in: true the first time only, so a clip entering twice (a
    // second collider, going out and in again) is counted once.
    bool MarkArrived();

    void ResetSpawnable() override { m_Applied = false; }

    // ---- Hooks ------------------------------------------------------------------------
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::vector<engine::Ref<ClipBullet>> m_Bullets;
    engine::Ref<engine::SceneObject> m_ClipTransform;
    engine::Ref<engine::SceneObject> m_NumBubble;
    engine::Ref<engine::TextLabel> m_NumText;
    int m_LoadCount = 0;
    bool m_Applied = false;
    bool m_Arrived = false;
    bool m_Cleared = false;
};

}  // namespace Tallowgate
