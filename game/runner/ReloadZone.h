// The reload zone at the end of the side conveyor. It holds a copy of the runner's main gun
// and loads it with the cartridges of the clips the conveyor brings, one every 0.1 s; a full
// copy joins the row of ready guns and the next empty copy takes its place. Once the runner
// has arrived and no clip is waiting or still on its way, the ready guns are reloaded and
// handed to the runner, which moves on past the zone with them (at most five).
//
// Timeline from the hand-over's start: +1.5 s reload animations, +3.5 s the runner takes the
// guns and is put past the zone, +4.5 s the run goes on. The row closes when the reload
// animations start: a copy filled after that stays in the zone, and the guns the runner took
// are never pulled back into the row.
//
// The copies a run can need are made with the zone's first copy, at the level's build, and
// wait switched off under an inactive holder: one is taken for each new copy, catching up
// with what the main gun has become (stats from gates, the pose and state of its parts), and
// only switched on then, so its hooks run when a fresh copy's would and a warm frame makes no
// gun. A main gun whose parts changed since gets a fresh copy instead.
#pragma once

#include "game/level/ILevelReloadZone.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Timers.h"

#include <glm/glm.hpp>  // Required for: row positions

#include <cstdint>
#include <functional>
#include <vector>

namespace Tallowgate {

class Clip;
class Magazine;
class PlayerGun;

class ReloadZone final : public engine::Component, public ILevelReloadZone {
public:
    // At most this many guns leave the zone with the runner.
    static constexpr std::size_t k_MaxGuns = 5;
    // Distance between two ready guns in the row.
    static constexpr float k_GunsSpacing = 1.5f;
    // Seconds between two cartridges moved.
    static constexpr float k_LoadTime = 0.1f;
    // A gun taking its place in the row: the newest hops, the others slide.
    static constexpr float k_RowJumpHeight = 2.0f;
    static constexpr float k_RowSeconds = 0.5f;
    // The hand-over: reload animations, the runner taking the guns, the run going on.
    static constexpr float k_ReloadDelaySeconds = 1.5f;
    static constexpr float k_HandOverDelaySeconds = 2.0f;
    static constexpr float k_ContinueDelaySeconds = 1.0f;

    static void DeclareFields(engine::FieldList<ReloadZone>& f);

    // The live zone, or null.
    [[nodiscard]] static ReloadZone* Instance() { return s_Instance.Get(); }

    // ---- Properties -------------------------------------------------------------------
    [[nodiscard]] int BulletRequiresCount() const { return m_BulletRequiresCount; }
    void SetBulletRequiresCount(int count) override { m_BulletRequiresCount = count; }
    [[nodiscard]] bool PlayerArrived() const { return m_PlayerArrived; }
    [[nodiscard]] bool TransportFinished() const { return m_TransportFinished; }
    // The guns have been handed to the runner.
    [[nodiscard]] bool HandedOver() const { return m_HandedOver; }
    // The copy being loaded, or null.
    [[nodiscard]] PlayerGun* CurrentGun() const;
    // The magazine of the copy being loaded, or null.
    [[nodiscard]] Magazine* CurrentMagazine() const;
    // The ready guns still in the zone, oldest first.
    [[nodiscard]] std::vector<PlayerGun*> LoadedGuns() const;
    // Clips that have arrived and are not used up, in arrival order.
    [[nodiscard]] std::vector<Clip*> Clips() const;

    // ---- Operations -------------------------------------------------------------------
    // Puts an empty copy of the runner's main gun (with its fitted parts) at the magazine
    // marker. Nothing when a copy is waiting already or the runner has no gun (logged).
    void SpawnGun() override;
    // One cartridge from the first waiting clip into the current copy, at most every 0.1 s.
    void LoadBullets();
    // Starts the hand-over once the runner is here and no clip waits or is on its way.
    void CheckTransportFinish();
    // The current copy joins the row (unless the row is closed or full) and the next copy
    // is made; the fifth gun sends the remaining clips away.
    void GunReady();
    // Every ready gun hops or slides to its place in the row.
    void UpdateLoadedGunsPosition();
    // The world position of ready gun `index` of the row as it stands now.
    [[nodiscard]] glm::vec3 GetGunPositionAt(int index) const;
    // Every ready gun plays its reload; the row closes.
    void LoadAllGuns();
    // The runner takes the ready guns and is put past the zone; the run goes on a second later.
    void PlayerRunContinue();
    // A clip was sent to the conveyor: the hand-over waits for it while it is on its way.
    void NoteClipApplied(Clip& clip);

    // ---- Hooks ------------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    void OnRunnerArrived();
    void OnClipArrived(Clip& clip);
    // Whether an applied clip is still hopping onto or riding the belt.
    [[nodiscard]] bool ClipsOnTheirWay();
    // The first waiting clip that still exists, dropping those that do not.
    [[nodiscard]] Clip* FirstClip();
    // Throws away every waiting clip.
    void ClearClips();
    // A copy of `main` for the magazine marker: a waiting spare when one fits, else a fresh one.
    [[nodiscard]] PlayerGun* CopyOf(PlayerGun& main);
    // Makes the copies a run can need, waiting under the inactive holder (once per zone).
    void MakeSpares(PlayerGun& main);
    // The next waiting spare brought up to date with `main` and placed, or null when none fits.
    [[nodiscard]] engine::SceneObject* TakeSpare(PlayerGun& main);
    [[nodiscard]] static glm::vec3 PositionOf(const engine::Ref<engine::SceneObject>& marker,
                                              const engine::SceneObject& fallback);
    // The hand-over's steps, run as delayed calls of the zone.
    enum class Step : std::uint8_t { LoadAllGuns, PlayerRunContinue, ContinueRun };
    // A delayed call of this zone, dropped when the zone goes. It holds a handle and a step,
    // small enough to be kept without an allocation.
    void After(float seconds, Step step);
    void Run(Step step);
    void ContinueRun();

    engine::Ref<engine::SceneObject> m_MagazinePos;
    engine::Ref<engine::SceneObject> m_GunsStartPos;
    engine::Ref<engine::SceneObject> m_PlayerContinuePos;
    int m_BulletRequiresCount = 5;

    bool m_PlayerArrived = false;
    bool m_TransportFinished = false;
    bool m_RowClosed = false;
    bool m_HandedOver = false;
    std::vector<engine::Ref<Clip>> m_Clips;
    std::vector<engine::Ref<Clip>> m_ClipsOnTheirWay;
    std::vector<engine::Ref<PlayerGun>> m_LoadedGuns;
    std::vector<PlayerGun*> m_HandedGuns;  // the hand-over's list, kept for its memory
    engine::Ref<PlayerGun> m_CurrentGun;
    engine::Ref<engine::SceneObject> m_SpareHolder;  // inactive: the spares under it wait unawoken
    std::vector<engine::Ref<engine::SceneObject>> m_Spares;
    std::size_t m_NextSpare = 0;
    float m_LoadStartTime = 0.0f;
    std::vector<engine::Timers::Id> m_Calls;

    static inline engine::InstanceSlot<ReloadZone> s_Instance{engine::InstancePolicy::KeepFirst};
};

}  // namespace Tallowgate
