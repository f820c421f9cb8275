// A money pickup from the "Money" pool: it jumps out of a shot-down target or bonus block
// onto the track, and the runner collects it by touching it, adding its value (a whole
// number, halves to the even one) to the run's money. Collected, it goes back to the pool.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace Tallowgate {

class Money final : public engine::Component {
public:
    // The jump from where it appears down onto the track.
    static constexpr float k_DropHeight = 2.0f;
    static constexpr float k_DropSeconds = 0.5f;

    static void DeclareFields(engine::FieldList<Money>& f) { f.Add("m_Value", &Money::m_Value); }

    // What it pays when collected (before the gun's income).
    [[nodiscard]] float Value() const { return m_Value; }
    void SetValue(float value) { m_Value = value; }
    // Dropped and not collected yet: only then does the runner pick it up.
    [[nodiscard]] bool IsActive() const { return m_IsActive; }
    // The value as paid: the nearest whole number, halves to the even one (2.5 pays 2).
    [[nodiscard]] static int PaidOf(float value);

    void Reset() { m_IsActive = false; }
    // Becomes collectable and jumps down onto the track where it stands.
    void Drop();
    // Back under the pool manager and into the pool.
    void Hide();
    // Pays the run's money (when there is a wallet) and goes back to the pool.
    void OnCollected();

    void Awake() override { m_IsActive = false; }
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    float m_Value = 0.0f;
    bool m_IsActive = false;
};

}  // namespace Tallowgate
