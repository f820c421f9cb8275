// The finger on the run: reads the primary pointer every frame, starts the run on the first
// touch and turns horizontal drags into steering. The UI gets the pointer first: a press
// that began on an interactable widget never reaches the runner.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: screen positions

namespace engine {
class Pointer;
}

namespace Tallowgate {

class InputManager final : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<InputManager>& f);

    // The live input manager, or nullptr.
    [[nodiscard]] static InputManager* Instance() { return s_Instance.Get(); }

    // The next touch starts the run again.
    void Reset();

    // ---- State (tests and the bot) ------------------------------------------------------
    [[nodiscard]] bool IsFirstInput() const { return m_FirstInput; }
    [[nodiscard]] bool HasInput() const { return m_HasInput; }
    [[nodiscard]] float InputSensitivity() const { return m_InputSensitivity; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Whether the game holds the pointer this frame: pressed or held, not taken by the UI.
    [[nodiscard]] static bool GameHoldsPointer(const engine::Pointer& pointer);

    float m_InputSensitivity = 1.5f;
    bool m_FirstInput = true;
    bool m_HasInput = false;
    glm::vec3 m_InputPosition{0.0f};
    glm::vec3 m_PreviousInputPosition{0.0f};
    bool m_WarnedNoInput = false;

    static inline engine::InstanceSlot<InputManager> s_Instance{engine::InstancePolicy::KeepFirst};
};

}  // namespace Tallowgate
