// The reload look of a gun with a slide: waiting in the reload zone the body stands pulled
// back at its start marker; the reload hops it to the end marker while it straightens, holds,
// and slides it home (1.4 s). Most guns of the game wear this one.
#pragma once

#include "game/runner/IGunReloadStatus.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>                // Required for: the body's home position
#include <glm/ext/quaternion_float.hpp>  // Required for: its home turn

namespace Tallowgate {

class PistolReload final : public engine::Component, public IGunReloadStatus {
public:
    static constexpr float k_HopHeight = 0.5f;
    static constexpr float k_HopSeconds = 0.8f;
    static constexpr float k_StraightenSeconds = 0.5f;
    static constexpr float k_HoldSeconds = 0.3f;
    static constexpr float k_HomeSeconds = 0.3f;
    // The whole reload, hop, hold and slide home.
    static constexpr float k_ReloadSeconds = k_HopSeconds + k_HoldSeconds + k_HomeSeconds;

    static void DeclareFields(engine::FieldList<PistolReload>& f);

    void SetNotLoadStatus() override;
    void SetPlayerStatus() override;
    void StartReloadAction(std::function<void()> onDone) override;

    // The body's local position in the player's hands (taken at creation).
    [[nodiscard]] const glm::vec3& BaseGunBodyPos() const { return m_BaseGunBodyPos; }

    void Awake() override;

private:
    // The body, or null (warned once) when the model names none.
    [[nodiscard]] engine::SceneObject* Body();

    engine::Ref<engine::SceneObject> m_GunBody;
    engine::Ref<engine::SceneObject> m_ReloadPosStart;
    engine::Ref<engine::SceneObject> m_ReloadPosEnd;
    glm::vec3 m_BaseGunBodyPos{0.0f};
    // The body's local turn in the player's hands: square to the model on every shipped gun,
    // kept so that a part modelled turned comes back the way it was built.
    glm::quat m_BaseGunBodyRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Sequence m_Reload;
    bool m_Warned = false;
};

}  // namespace Tallowgate
