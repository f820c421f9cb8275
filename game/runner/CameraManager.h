// The one follow camera of the game and its four views: the gun in the workshop, the run
// behind the runner, the reload zone and the bonus zone. Each view sets the rig's target,
// lateral damping, offsets and rotation, at once (workshop) or gliding there with tweens.
#pragma once

#include "engine/render/FollowCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>                // Required for: offsets

namespace Tallowgate {

class CameraManager final : public engine::Component {
public:
    // The values one view gives the rig. Euler angles in degrees (z, then x, then y).
    struct Preset {
        glm::vec3 FollowOffset{0.0f};
        glm::vec3 CameraSpaceOffset{0.0f};
        glm::vec3 Euler{0.0f};
    };
    // The views as the game frames them.
    static const Preset k_GunLoaderView;
    static const Preset k_PlayerView;
    static const Preset k_ReloadZoneView;  // keeps the camera-space offset it finds
    static const Preset k_BonusView;
    // Lateral damping of the workshop view and of the run and reload views (seconds).
    static constexpr float k_GunLoaderDamping = 0.0f;
    static constexpr float k_RunDamping = 0.5f;
    // Glide times of the tweened views (seconds).
    static constexpr float k_PlayerGlideSeconds = 1.0f;
    static constexpr float k_ReloadZoneGlideSeconds = 1.5f;
    static constexpr float k_BonusGlideSeconds = 2.0f;

    static void DeclareFields(engine::FieldList<CameraManager>& f);

    // The live camera manager, or nullptr.
    [[nodiscard]] static CameraManager* Instance() { return s_Instance.Get(); }

    // The objects the workshop and reload views look at. The gun loader and the reload zone
    // announce their objects when they are created (the latest announcement counts; null
    // forgets it); one marked for destruction reads as absent.
    static void SetGunLoaderTarget(engine::SceneObject* gunLoader) { Announce(s_GunLoaderTarget, gunLoader); }
    static void SetReloadZoneTarget(engine::SceneObject* reloadZone) { Announce(s_ReloadZoneTarget, reloadZone); }

    // ---- Views --------------------------------------------------------------------------
    // The workshop view of the gun, set at once. A run or bonus glide still running is
    // stopped so that it cannot pull the camera away; the reload-zone move is left alone.
    void FollowGunLoader();
    // The run view behind the runner: at once, or gliding there in 1 s (not remembered).
    void FollowPlayer(bool animated);
    // The reload-zone view, gliding there in 1.5 s; this glide is the remembered one.
    void FollowReloadZone();
    // The bonus view behind the runner, 1 unit lower and looking down 20°, in 2 s.
    void ToBonusView();

    // ---- Queries ------------------------------------------------------------------------
    // The rig the views drive, or nullptr.
    [[nodiscard]] engine::FollowCamera* VirtualCamera() const { return m_VirtualCamera.Get(); }
    // The remembered (reload-zone) sequence; reads as not playing once it is over.
    [[nodiscard]] const engine::Sequence& RememberedSequence() const { return m_Sequence; }

    void Awake() override;
    void OnDestroy() override;

private:
    using TargetSlot = engine::InstanceSlot<engine::SceneObject>;
    static void Announce(TargetSlot& slot, engine::SceneObject* target);
    // The rig, or nullptr with a warning naming the view that needed it.
    [[nodiscard]] engine::FollowCamera* RequireRig(const char* view) const;
    // The runner's object, or nullptr.
    [[nodiscard]] static engine::SceneObject* PlayerObject();
    // Points the rig at `target`; without one (warned, naming the view) it keeps its target.
    static void SetTarget(engine::FollowCamera& rig, engine::SceneObject* target, const char* view);
    static void Apply(engine::FollowCamera& rig, const Preset& preset);
    // The remembered sequence jumps to its end values and is forgotten.
    void CompleteRememberedSequence();
    // A sequence of joined tweens from the rig's current values to the preset's, each
    // `seconds` long; the camera-space offset only when `withCameraSpaceOffset`.
    engine::Sequence Glide(engine::FollowCamera& rig, const Preset& preset, float seconds, bool withCameraSpaceOffset,
                           engine::TweenTarget target);
    // The key that run and bonus glides are made under, so the workshop view can stop them.
    [[nodiscard]] engine::TweenTarget GlideKey() const;

    engine::Ref<engine::FollowCamera> m_VirtualCamera;
    engine::Sequence m_Sequence;

    static inline engine::InstanceSlot<CameraManager> s_Instance{engine::InstancePolicy::KeepFirst};
    static inline TargetSlot s_GunLoaderTarget{engine::InstancePolicy::NewestWins};
    static inline TargetSlot s_ReloadZoneTarget{engine::InstancePolicy::NewestWins};
};

}  // namespace Tallowgate
