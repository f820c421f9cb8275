/*
 * Turns the runner's contacts with belts into one additional speed. Each enter or exit first
 * changes this belt's contact count and then has SpeedUnderRunner search the belts, because the
 * search reads those counts. Order numbers come from a counter shared by the whole class, so they
 * compare across belts.
 */
#include "game/level/Conveyor.h"

#include "game/core/Constant.h"
#include "game/runner/PlayerController.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cmath>

namespace Tallowgate {

void Conveyor::Awake()
{
    Spawnable::Awake();
    if (IsAuthoring()) {
        return;
    }
    if (engine::MeshRenderer* renderer = m_MeshRenderer.Get()) {
        // A speed of 0 takes the forward yaw as well.
        const glm::vec3 yaw = m_Speed >= 0.0f ? glm::vec3(0.0f, k_ForwardBeltYaw, 0.0f) : glm::vec3(0.0f);
        renderer->GetTransform().SetLocalEulerAngles(yaw);
    }
}

void Conveyor::Update()
{
    Spawnable::Update();
    if (!IsAuthoring()) {
        UpdateMatOffset();
    }
}

void Conveyor::UpdateMatOffset()
{
    engine::MeshRenderer* renderer = m_MeshRenderer.Get();
    if (renderer == nullptr) {
        return;
    }
    engine::Material& material = renderer->OwnMaterial();
    // The offset falls for either sign of m_Speed (-3 over 0.02 s gives -0.06); the yaw set in
    // Awake makes the direction differ.
    material.TextureOffset = {0.0f, material.TextureOffset.y - std::abs(m_Speed) * GetWorld().DeltaTime()};
}

// ---- The runner on the belt --------------------------------------------------------------

PlayerController* Conveyor::RunnerOf(const engine::Collider& collider)
{
    if (!collider.CompareTag(Constant::Tag::Player)) {
        return nullptr;
    }
    return collider.GetComponent<PlayerController>();
}

void Conveyor::OnTriggerEnter(engine::Collider& other)
{
    PlayerController* runner = RunnerOf(other);
    if (runner == nullptr) {
        return;
    }
    // Only the first contact draws an order number, so a second collider of the runner cannot make
    // an older belt the latest.
    if (m_RunnerContacts++ == 0) {
        m_SteppedOnOrder = ++s_SteppedOnCount;
    }
    runner->SetAdditionalMoveSpeed(SpeedUnderRunner());
}

void Conveyor::OnTriggerExit(engine::Collider& other)
{
    PlayerController* runner = RunnerOf(other);
    // An exit without a counted enter is ignored, which keeps the count from going negative.
    if (runner == nullptr || m_RunnerContacts == 0) {
        return;
    }
    --m_RunnerContacts;
    runner->SetAdditionalMoveSpeed(SpeedUnderRunner());
}

float Conveyor::SpeedUnderRunner() const
{
    const Conveyor* latest = nullptr;
    GetWorld().ForEachObjectOfType<Conveyor>(
        [&latest](const Conveyor& belt) {
            // With belts of order 1 and 2 both touched, 2 wins; once the runner leaves it, 1 sets
            // the speed again.
            if (belt.m_RunnerContacts > 0 && (latest == nullptr || belt.m_SteppedOnOrder > latest->m_SteppedOnOrder)) {
                latest = &belt;
            }
        },
        true);
    return latest != nullptr ? latest->m_Speed : 0.0f;
}

}  // namespace Tallowgate
