// The runner: once the run has started it moves forward along the track by itself and
// sideways towards the target the player sets by dragging. It carries the guns (one main gun
// at the start, a line-up after the reload zone) and is the one entry point through which
// gates, targets, conveyors, the reload zone and the level loader change the runner.
#pragma once

#include "game/runner/BulletConfig.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>  // Required for: positions

#include <span>
#include <vector>

namespace Tallowgate {

class PlayerGun;

class PlayerController final : public engine::Component {
public:
    // Fraction of the level width the runner may steer across, half on each side.
    static constexpr float k_HalfWidth = 0.35f;
    // The throw-back of a target hit by the runner.
    static constexpr float k_KnockBackDistance = 5.0f;
    static constexpr float k_KnockBackHeight = 1.0f;
    static constexpr float k_KnockBackSeconds = 0.3f;
    // The main gun's hop from the workshop onto the runner.
    static constexpr float k_MountJumpHeight = 1.0f;
    static constexpr float k_MountJumpSeconds = 0.8f;
    // The line-up after the reload zone: spacing and hop of each gun.
    static constexpr float k_GunSpacing = 0.4f;
    static constexpr float k_LineUpJumpHeight = 1.5f;
    static constexpr float k_LineUpJumpSeconds = 0.5f;
    // A range gate counts a third of its value.
    static constexpr float k_RangeGateDivisor = 3.0f;

    static void DeclareFields(engine::FieldList<PlayerController>& f);

    // The live runner, or nullptr.
    [[nodiscard]] static PlayerController* Instance() { return s_Instance.Get(); }

    // ---- Properties ---------------------------------------------------------------------
    // Forward speed in units per second (without a conveyor's extra speed).
    [[nodiscard]] float Speed() const { return m_Speed; }
    // The lateral position the runner steers towards.
    [[nodiscard]] float TargetPosition() const { return m_TargetPosition; }
    // Half the steerable width.
    [[nodiscard]] float MaxXPosition() const { return m_MaxXPosition; }
    // The gun that leads; its stats stand for all guns. Null before a gun was handed over.
    [[nodiscard]] PlayerGun* MainGun() const;
    void SetMainGun(PlayerGun* gun);

    // ---- Operations ---------------------------------------------------------------------
    // Records the start position and starts with no guns carried (run at creation).
    void Initialize();
    // Takes `gun` over as the main gun: it hops onto the runner and shares its bullet record.
    void SetUpMainGun(engine::SceneObject& gun);
    // Moves the steering target by a drag, as a fraction of the screen width (times sensitivity).
    void SetDeltaPosition(float normalizedDeltaPosition);
    // The finger is up: the runner keeps its lateral position.
    void CancelMovement();
    // The steerable half width from the level's width.
    void SetMaxXPosition(float levelWidth);
    // Back to the start: idle, every gun stopped, any knock-back ended.
    void ResetPlayer();
    // The first touch: starts moving and shooting with the main gun alone.
    void StartRun();
    // Game over or weapon unlock: stops moving and every gun.
    void StopAll();
    // Stops at the reload zone; the camera turns to it.
    void ArrivedReloadZone();
    // Adds the reloaded guns at the front of the line-up with the main gun's stats.
    void SetUpGuns(std::span<PlayerGun* const> guns);
    // Moves the runner past the reload zone; the newest gun leads and the guns line up.
    void SetUpContinuePos(const glm::vec3& position);
    // Moves and shoots again with every gun.
    void ContinueRun();
    // Lines the guns up 0.4 apart, centred on the runner, in list order from left to right.
    void UpdateGunsPosition();
    // Extra forward speed while on a conveyor; 0 when off it.
    void SetAdditionalMoveSpeed(float speed);

    // ---- Gates and targets --------------------------------------------------------------
    void AddDamage(float value);
    void AddFireRate(float value);
    // A range gate's value counts one third.
    void AddRange(float value);
    void BulletSplit();
    void BulletChangePenetration();
    void BulletChangeIncendiary();
    // Throws the runner 5 units back; it runs on 0.3 s later. Only while running and not
    // already thrown back.
    void KnockBack();
    // Damage per second of the whole line-up, weighted by range in units of 5.
    [[nodiscard]] float GetPosibleMaxDamage() const;

    // ---- State (read by the loader, the bot and tests) ----------------------------------
    [[nodiscard]] bool HasStartedRun() const { return m_StartRun; }
    [[nodiscard]] bool IsMoving() const { return m_Move; }
    [[nodiscard]] bool HasInput() const { return m_HasInput; }
    [[nodiscard]] bool IsKnockedBack() const { return m_KnockedBack; }
    // Stopped at the reload zone and not yet sent on (nor stopped for good or reset since).
    [[nodiscard]] bool IsWaitingAtReloadZone() const { return m_WaitingAtReloadZone; }
    [[nodiscard]] float XPosition() const { return m_XPos; }
    [[nodiscard]] float ZPosition() const { return m_ZPos; }
    [[nodiscard]] float AdditionalSpeed() const { return m_AdditionalSpeed; }
    [[nodiscard]] const glm::vec3& StartPosition() const { return m_StartPosition; }
    // Every gun carried, in line-up order; destroyed guns are left out.
    [[nodiscard]] std::vector<PlayerGun*> PlayerGuns() const;
    // How many live guns the runner carries (PlayerGuns().size() without the list).
    [[nodiscard]] std::size_t GunCount() const;
    [[nodiscard]] BulletConfig& GetBulletConfig() { return m_BulletConfig; }
    // The object guns are parented to: the gun mount, or the runner itself.
    [[nodiscard]] engine::SceneObject& GunMount() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Calls fn(gun) for every live gun of the line-up, in list order.
    template <typename Fn>
    void ForEachGun(Fn&& fn) const;
    // Forgets guns whose objects were destroyed.
    void PruneGuns();
    // Stops a knock-back in flight: the runner lands where it was thrown and stays put.
    void EndKnockBack();
    void OnKnockBackLanded();
    [[nodiscard]] float LateralStep(float step) const;

    float m_HorizontalSpeedFactor = 5.0f;
    float m_Speed = 5.0f;
    bool m_StartRun = false;
    bool m_Move = false;
    glm::vec3 m_StartPosition{0.0f};
    bool m_HasInput = false;
    float m_MaxXPosition = 0.0f;
    float m_XPos = 0.0f;
    float m_ZPos = 0.0f;
    float m_TargetPosition = 0.0f;
    float m_AdditionalSpeed = 0.0f;
    engine::Ref<PlayerGun> m_MainGun;
    std::vector<engine::Ref<PlayerGun>> m_PlayerGuns;
    BulletConfig m_BulletConfig;
    engine::Ref<engine::SceneObject> m_GunMount;
    // The knock-back in flight: its jump, and whether it still owns the runner's motion.
    engine::Tween m_KnockBackJump;
    bool m_KnockedBack = false;
    bool m_WaitingAtReloadZone = false;

    static inline engine::InstanceSlot<PlayerController> s_Instance{engine::InstancePolicy::KeepFirst};
};

}  // namespace Tallowgate
