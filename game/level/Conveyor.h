// A short belt lying on the track. Its texture scrolls, and while the runner stands on it
// the runner's forward speed changes by m_Speed (negative slows it). Belts laid end to end
// hand the runner on: stepping off one while already on the next keeps the next one's
// speed. Only the runner's own collider counts, not the colliders of the guns it carries.
#pragma once

#include "game/level/Spawnable.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Tallowgate {

class PlayerController;

class Conveyor final : public Spawnable {
public:
    // A belt that speeds the runner up shows its texture running the other way round.
    static constexpr float k_ForwardBeltYaw = 180.0f;

    static void DeclareFields(engine::FieldList<Conveyor>& f)
    {
        DeclareBaseFields(f);
        f.Add("m_Speed", &Conveyor::m_Speed).Add("m_MeshRenderer", &Conveyor::m_MeshRenderer);
    }

    [[nodiscard]] float Speed() const { return m_Speed; }
    // How many of the runner's colliders touch this belt now.
    [[nodiscard]] int RunnerContacts() const { return m_RunnerContacts; }

    // The texture step: the belt's own material scrolls by |m_Speed| per second.
    void UpdateMatOffset();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The runner that owns `collider` itself, or null (another object, or a carried gun).
    [[nodiscard]] static PlayerController* RunnerOf(const engine::Collider& collider);
    // The speed of the belt the runner stepped on last among those it still touches, or 0.
    [[nodiscard]] float SpeedUnderRunner() const;

    float m_Speed = 0.0f;
    engine::Ref<engine::MeshRenderer> m_MeshRenderer;
    int m_RunnerContacts = 0;
    std::uint64_t m_SteppedOnOrder = 0;  // when the runner last stepped on, in stepping order

    static inline std::uint64_t s_SteppedOnCount = 0;
};

}  // namespace Tallowgate
