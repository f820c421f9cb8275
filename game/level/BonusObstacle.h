// One numbered block of the bonus zone: bullets take their damage off its number, at 0 it
// vanishes and drops the money it has held since it was set up, and the runner touching it
// while it stands ends the run (through its zone, which ends a run once). A block set up
// with no number (its row missing from the bonus table) stands dead from the start: hidden,
// passable and without money.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: row colours

#include <vector>

namespace Tallowgate {

class BonusZone;
class Bullet;
class Money;

class BonusObstacle final : public engine::Component {
public:
    // The label swells by this much on every change of the number.
    static constexpr float k_PunchSize = 0.1f;
    static constexpr float k_PunchSeconds = 0.15f;

    static void DeclareFields(engine::FieldList<BonusObstacle>& f)
    {
        f.Add("m_ValueText", &BonusObstacle::m_ValueText)
            .Add("m_MeshRenderers", &BonusObstacle::m_MeshRenderers)
            .Add("m_Obstacle", &BonusObstacle::m_Obstacle)
            .Add("m_MoneyPos", &BonusObstacle::m_MoneyPos);
    }

    // ---- Properties -------------------------------------------------------------------
    // Hit points left.
    [[nodiscard]] float Value() const { return m_Value; }
    // Sets the hit points, never below 0; at 0 a standing block dies and drops its money. A
    // dead block keeps its number and stays dead.
    void SetValue(float value);
    [[nodiscard]] bool IsDestroyed() const { return m_Destroyed; }
    // The money waiting inside the block, or null (none taken, or already dropped).
    [[nodiscard]] Money* WaitingMoney() const;
    // The zone whose run this block ends; a block on its own ends the run itself.
    void SetZone(BonusZone* zone) { m_Zone = zone; }

    // ---- Operations -------------------------------------------------------------------
    // Stands the block up with `value` hit points and `money` waiting at its money spot. A
    // value of 0 or less leaves it dead at once, takes no money and lets the runner through.
    void Reset(float value, float money);
    // Tints every block renderer with the row colour.
    void SetColor(const glm::vec4& color);
    void UpdateValueText();
    // Vanishes, stops reacting and drops its money; once.
    void Dead();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void OnBulletHit(Bullet& bullet);
    void OnRunnerHit();
    // Takes a pickup from the "Money" pool at the money spot, waiting (not collectable).
    void TakeMoney(float money);
    void CompleteTweensOf(engine::SceneObject& object);

    engine::Ref<engine::TextLabel> m_ValueText;
    std::vector<engine::Ref<engine::MeshRenderer>> m_MeshRenderers;
    engine::Ref<engine::SceneObject> m_Obstacle;
    engine::Ref<engine::SceneObject> m_MoneyPos;
    engine::Ref<Money> m_Money;
    engine::Ref<BonusZone> m_Zone;
    engine::Ref<engine::Collider> m_Collider;
    float m_Value = 0.0f;
    bool m_Destroyed = false;
    bool m_EndedRun = false;  // a block on its own ends the run once
};

}  // namespace Tallowgate
