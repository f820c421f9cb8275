// The input frame tick. The first frame of a touch yields no movement, so a new touch goes on
// from where the runner is; only the pointer's x counts, as a fraction of the screen width.
#include "game/runner/InputManager.h"

#include "engine/scene/FieldList.h"
#include "game/runner/PlayerController.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void InputManager::DeclareFields(engine::FieldList<InputManager>& f)
{
    f.Add("m_InputSensitivity", &InputManager::m_InputSensitivity);
}

void InputManager::Awake()
{
    (void)s_Instance.Claim(*this);
}

void InputManager::OnDestroy()
{
    s_Instance.Release(*this);
}

void InputManager::Reset()
{
    m_FirstInput = true;
    m_HasInput = false;
}

bool InputManager::GameHoldsPointer(const engine::Pointer& pointer)
{
    // A tap pressed and released within one frame still counts as a touch of that frame.
    return (pointer.Held() || pointer.PressedThisFrame()) && !pointer.IsCapturedByUi();
}

void InputManager::Update()
{
    PlayerController* player = PlayerController::Instance();
    if (!player) {
        return;
    }
    engine::PointerInput* input = GetWorld().GetSystem<engine::PointerInput>();
    if (!input) {
        if (!m_WarnedNoInput) {
            spdlog::warn("InputManager: the world has no pointer input; the runner cannot be steered");
            m_WarnedNoInput = true;
        }
        return;
    }
    const engine::Pointer& pointer = input->GetPointer();
    m_InputPosition = glm::vec3(pointer.Position(), 0.0f);
    if (GameHoldsPointer(pointer)) {
        if (!m_HasInput) {
            m_PreviousInputPosition = m_InputPosition;  // the touch has just begun
        }
        m_HasInput = true;
        if (m_FirstInput) {
            player->StartRun();
            m_FirstInput = false;
        }
        const float width = static_cast<float>(input->GetScreen().Width());
        player->SetDeltaPosition(m_InputSensitivity * (m_InputPosition.x - m_PreviousInputPosition.x) / width);
    } else {
        m_HasInput = false;
        player->CancelMovement();
    }
    m_PreviousInputPosition = m_InputPosition;
}

}  // namespace Tallowgate
