// The reload look of a revolver: waiting in the reload zone the cylinder stands swung out and
// the body tipped at their unload markers; the reload swings the cylinder home, steps the body
// forward while it straightens, holds, and settles it home (1.6 s).
#pragma once

#include "game/runner/IGunReloadStatus.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>                // Required for: the home positions
#include <glm/ext/quaternion_float.hpp>  // Required for: the home turns

namespace Tallowgate {

class RevolverReload final : public engine::Component, public IGunReloadStatus {
public:
    static constexpr float k_CylinderSeconds = 0.3f;
    static constexpr float k_CylinderHoldSeconds = 0.2f;
    static constexpr float k_StepSeconds = 0.5f;
    static constexpr float k_StepHoldSeconds = 0.3f;
    static constexpr float k_HomeSeconds = 0.3f;
    // The whole reload.
    static constexpr float k_ReloadSeconds =
        k_CylinderSeconds + k_CylinderHoldSeconds + k_StepSeconds + k_StepHoldSeconds + k_HomeSeconds;

    static void DeclareFields(engine::FieldList<RevolverReload>& f);

    void SetNotLoadStatus() override;
    void SetPlayerStatus() override;
    void StartReloadAction(std::function<void()> onDone) override;

    // Local positions of body and cylinder in the player's hands (taken at creation).
    [[nodiscard]] const glm::vec3& BaseGunBodyPos() const { return m_BaseGunBodyPos; }
    [[nodiscard]] const glm::vec3& BaseMagazinePos() const { return m_BaseMagazinePos; }

    void Awake() override;

private:
    // Body and cylinder, or false (warned once) when the model lacks either.
    [[nodiscard]] bool Parts(engine::SceneObject*& body, engine::SceneObject*& cylinder);

    engine::Ref<engine::SceneObject> m_GunBody;
    engine::Ref<engine::SceneObject> m_Magazine;
    engine::Ref<engine::SceneObject> m_MagazineUnloadPos;
    engine::Ref<engine::SceneObject> m_GunBodyUnloadPos;
    engine::Ref<engine::SceneObject> m_GunBodyStepPos;
    glm::vec3 m_BaseGunBodyPos{0.0f};
    glm::vec3 m_BaseMagazinePos{0.0f};
    // Their local turns in the player's hands, so that a part modelled turned (the cylinder
    // lies along the barrel) comes back the way it was built.
    glm::quat m_BaseGunBodyRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat m_BaseMagazineRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Sequence m_Reload;
    bool m_Warned = false;
};

}  // namespace Tallowgate
