// The reload zone: copies of the main gun, loading them from the clips, the row of ready guns
// and the hand-over to the runner.
#include "game/runner/ReloadZone.h"

#include "game/audio/SoundPlayer.h"
#include "game/core/Constant.h"
#include "game/runner/CameraManager.h"
#include "game/runner/Clip.h"
#include "game/runner/ClipBullet.h"
#include "game/runner/Magazine.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerGun.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <typeinfo>

namespace Tallowgate {

namespace {

// Whether `copy` still has the make-up of `source`: the same objects by name, each with the
// same kinds of component. Only then can the copy catch up by its state alone.
bool SameMakeUp(const engine::SceneObject& source, const engine::SceneObject& copy)
{
    if (source.IsDestroyRequested() || source.Name() != copy.Name() ||
        source.Components().size() != copy.Components().size() ||
        source.Children().size() != copy.Children().size()) {
        return false;
    }
    for (std::size_t i = 0; i < source.Components().size(); ++i) {
        const engine::Component& from = *source.Components()[i];
        const engine::Component& to = *copy.Components()[i];
        if (from.IsDestroyRequested() || typeid(from) != typeid(to)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < source.Children().size(); ++i) {
        if (!SameMakeUp(*source.Children()[i], *copy.Children()[i])) {
            return false;
        }
    }
    return true;
}

// What a fresh copy takes from each object of the source besides the fields: switched on or
// off, tag, layer, local pose (below the root, which is placed anew) and enabled components.
void CatchUp(const engine::SceneObject& source, engine::SceneObject& copy, bool isRoot)
{
    if (!isRoot) {
        copy.SetActive(source.ActiveSelf());
        const engine::Transform& from = source.GetTransform();
        copy.GetTransform().SetLocalPose(from.LocalPosition(), from.LocalRotation(), from.LocalScale());
    } else {
        copy.GetTransform().SetLocalScale(source.GetTransform().LocalScale());
    }
    if (copy.Tag() != source.Tag()) {
        copy.SetTag(source.Tag());
    }
    copy.SetLayer(source.Layer());
    for (std::size_t i = 0; i < source.Components().size(); ++i) {
        copy.Components()[i]->SetEnabled(source.Components()[i]->Enabled());
    }
    for (std::size_t i = 0; i < source.Children().size(); ++i) {
        CatchUp(*source.Children()[i], *copy.Children()[i], false);
    }
}

}  // namespace

void ReloadZone::DeclareFields(engine::FieldList<ReloadZone>& f)
{
    f.Add("m_MagazinePos", &ReloadZone::m_MagazinePos)
        .Add("m_GunsStartPos", &ReloadZone::m_GunsStartPos)
        .Add("m_PlayerContinuePos", &ReloadZone::m_PlayerContinuePos)
        .Add("m_BulletRequiresCount", &ReloadZone::m_BulletRequiresCount);
}

// ---- Hooks --------------------------------------------------------------------------------

void ReloadZone::Awake()
{
    // Room for a crowded run from the start, so that nothing here allocates once it has begun.
    constexpr std::size_t k_ClipsReserved = 32;
    constexpr std::size_t k_CallsReserved = 8;
    m_Clips.reserve(k_ClipsReserved);
    m_ClipsOnTheirWay.reserve(k_ClipsReserved);
    m_LoadedGuns.reserve(k_MaxGuns);
    m_HandedGuns.reserve(k_MaxGuns);
    m_Calls.reserve(k_CallsReserved);
    if (s_Instance.Claim(*this)) {
        CameraManager::SetReloadZoneTarget(&GetObject());
    }
}

void ReloadZone::OnDestroy()
{
    // Its delayed calls must not hand guns over or restart the runner once the level is gone.
    for (const engine::Timers::Id id : m_Calls) {
        GetWorld().GetTimers().Cancel(id);
    }
    m_Calls.clear();
    s_Instance.Release(*this);
}

void ReloadZone::Update()
{
    LoadBullets();
    CheckTransportFinish();
}

void ReloadZone::OnTriggerEnter(engine::Collider& other)
{
    if (other.CompareTag(Constant::Tag::Player)) {
        OnRunnerArrived();
    } else if (other.CompareTag(Constant::Tag::Clip)) {
        if (Clip* clip = other.GetObject().GetComponent<Clip>()) {
            OnClipArrived(*clip);
        }
    }
}

void ReloadZone::OnRunnerArrived()
{
    if (m_PlayerArrived) {
        return;
    }
    m_PlayerArrived = true;
    if (PlayerController* player = PlayerController::Instance()) {
        player->ArrivedReloadZone();
    }
}

void ReloadZone::OnClipArrived(Clip& clip)
{
    // A clip still standing on the track (not sent off) is no delivery; one that comes in a
    // second time is counted once.
    if (!clip.Applied() || clip.Cleared() || !clip.MarkArrived()) {
        return;
    }
    std::erase(m_ClipsOnTheirWay, engine::Ref<Clip>(&clip));
    if (m_LoadedGuns.size() >= k_MaxGuns) {
        clip.Clear();  // the row is full: nothing left to fill
        return;
    }
    if (!m_CurrentGun.GetLive()) {
        SpawnGun();  // a zone built afresh may not have its copy yet
    }
    if (!m_CurrentGun.GetLive()) {
        return;  // no gun to copy: the clip stays where the belt left it
    }
    m_Clips.emplace_back(&clip);
}

// ---- Copies -------------------------------------------------------------------------------

PlayerGun* ReloadZone::CurrentGun() const
{
    return m_CurrentGun.GetLive();
}

Magazine* ReloadZone::CurrentMagazine() const
{
    const PlayerGun* gun = CurrentGun();
    return gun ? gun->Magazine() : nullptr;
}

std::vector<PlayerGun*> ReloadZone::LoadedGuns() const
{
    std::vector<PlayerGun*> guns;
    for (const engine::Ref<PlayerGun>& ref : m_LoadedGuns) {
        if (PlayerGun* gun = ref.GetLive()) {
            guns.push_back(gun);
        }
    }
    return guns;
}

std::vector<Clip*> ReloadZone::Clips() const
{
    std::vector<Clip*> clips;
    for (const engine::Ref<Clip>& ref : m_Clips) {
        if (Clip* clip = ref.GetLive()) {
            clips.push_back(clip);
        }
    }
    return clips;
}

void ReloadZone::SpawnGun()
{
    if (m_CurrentGun.GetLive()) {
        return;  // one copy waits at a time
    }
    const PlayerController* player = PlayerController::Instance();
    PlayerGun* main = player ? player->MainGun() : nullptr;
    if (!main) {
        spdlog::warn("ReloadZone '{}': the runner has no main gun to copy; no gun waits in the zone",
                     GetObject().Name());
        return;
    }
    PlayerGun* gun = CopyOf(*main);
    if (!gun) {
        return;
    }
    const engine::SceneObject* copy = &gun->GetObject();
    // The copy waits: it never fires, even when made while the main gun does, and it starts
    // empty whatever the gun it was copied from held.
    gun->SetShooting(false);
    gun->InitializePrepare();
    if (Magazine* magazine = gun->Magazine()) {
        magazine->SetCapacity(m_BulletRequiresCount);
        magazine->SetBulletCount(0);
    } else {
        spdlog::warn("ReloadZone '{}': the gun '{}' has no magazine; its copy cannot be loaded", GetObject().Name(),
                     copy->Name());
    }
    m_CurrentGun = gun;
}

PlayerGun* ReloadZone::CopyOf(PlayerGun& main)
{
    MakeSpares(main);
    engine::SceneObject* copy = TakeSpare(main);
    if (!copy) {
        try {
            copy = &engine::Clone(GetWorld(), main.GetObject(), PositionOf(m_MagazinePos, GetObject()),
                                  GetTransform().Rotation(), &GetObject());
        } catch (const engine::ContentError& e) {
            spdlog::error("ReloadZone '{}': the main gun '{}' could not be copied: {}", GetObject().Name(),
                          main.GetObject().Name(), e.what());
            return nullptr;
        }
    }
    PlayerGun* gun = copy->GetComponent<PlayerGun>();
    if (!gun) {
        spdlog::error("ReloadZone '{}': the copy of the main gun '{}' has no PlayerGun; it is dropped",
                      GetObject().Name(), main.GetObject().Name());
        GetWorld().Destroy(*copy);
    }
    return gun;
}

void ReloadZone::MakeSpares(PlayerGun& main)
{
    if (m_SpareHolder.Get()) {
        return;
    }
    engine::SceneObject& holder = GetWorld().CreateObject("Spare guns", &GetObject());
    holder.SetActive(false);
    m_SpareHolder = &holder;
    m_Spares.reserve(k_MaxGuns);
    try {
        for (std::size_t i = 0; i < k_MaxGuns; ++i) {
            m_Spares.emplace_back(&engine::Clone(GetWorld(), main.GetObject(), holder.GetTransform().Position(),
                                                 holder.GetTransform().Rotation(), &holder));
        }
    } catch (const engine::ContentError& e) {
        // The copy itself says what is wrong when it is made.
        spdlog::debug("ReloadZone '{}': no spare copies of '{}': {}", GetObject().Name(), main.GetObject().Name(),
                      e.what());
    }
}

engine::SceneObject* ReloadZone::TakeSpare(PlayerGun& main)
{
    while (m_NextSpare < m_Spares.size()) {
        engine::SceneObject* spare = m_Spares[m_NextSpare++].GetLive();
        PlayerGun* gun = spare ? spare->GetComponent<PlayerGun>() : nullptr;
        if (!gun || !SameMakeUp(main.GetObject(), *spare)) {
            continue;
        }
        CatchUp(main.GetObject(), *spare, true);
        gun->TakeStatsOf(main);
        // Placed first, so that its hooks see where it stands, and placed again under the zone
        // the way a fresh copy is.
        engine::Transform& transform = spare->GetTransform();
        const glm::vec3 position = PositionOf(m_MagazinePos, GetObject());
        const glm::quat rotation = GetTransform().Rotation();
        transform.SetRotation(rotation);
        transform.SetPosition(position);
        spare->SetActive(main.GetObject().ActiveSelf());
        spare->SetParent(&GetObject(), false);
        transform.SetRotation(rotation);
        transform.SetPosition(position);
        return spare;
    }
    return nullptr;
}

// ---- Loading ------------------------------------------------------------------------------

Clip* ReloadZone::FirstClip()
{
    while (!m_Clips.empty()) {
        if (Clip* clip = m_Clips.front().GetLive()) {
            return clip;
        }
        m_Clips.erase(m_Clips.begin());
    }
    return nullptr;
}

void ReloadZone::LoadBullets()
{
    const float now = GetWorld().Time();
    PlayerGun* gun = CurrentGun();
    if (now - m_LoadStartTime < k_LoadTime || !gun) {
        return;
    }
    Clip* clip = FirstClip();
    if (!clip) {
        return;
    }
    if (ClipBullet* bullet = clip->PopBullet()) {
        if (Magazine* magazine = gun->Magazine()) {
            (void)magazine->LoadBullet(*bullet);  // a full magazine takes nothing: used up without effect
        }
        m_LoadStartTime = now;
    }
    if (clip->LoadCount() == 0) {
        m_Clips.erase(m_Clips.begin());
        clip->Clear();
    }
    if (const Magazine* magazine = gun->Magazine(); magazine && magazine->IsFull()) {
        GunReady();
    }
}

void ReloadZone::GunReady()
{
    if (m_RowClosed || m_LoadedGuns.size() >= k_MaxGuns) {
        return;  // a late copy stays where it is, full
    }
    PlayerGun* gun = CurrentGun();
    if (!gun) {
        return;
    }
    m_LoadedGuns.emplace_back(gun);
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::PickupGun);
    UpdateLoadedGunsPosition();
    m_CurrentGun.Reset();
    if (m_LoadedGuns.size() >= k_MaxGuns) {
        ClearClips();
        return;
    }
    SpawnGun();
}

void ReloadZone::ClearClips()
{
    for (const engine::Ref<Clip>& ref : m_Clips) {
        if (Clip* clip = ref.GetLive()) {
            clip->Clear();
        }
    }
    m_Clips.clear();
}

glm::vec3 ReloadZone::PositionOf(const engine::Ref<engine::SceneObject>& marker, const engine::SceneObject& fallback)
{
    const engine::SceneObject* object = marker.GetLive();
    return (object ? *object : fallback).GetTransform().Position();
}

glm::vec3 ReloadZone::GetGunPositionAt(int index) const
{
    const float n = static_cast<float>(m_LoadedGuns.size());
    const float x = k_GunsSpacing * (n - 1.0f - static_cast<float>(index)) - 0.5f * (n - 1.0f) * k_GunsSpacing;
    return PositionOf(m_GunsStartPos, GetObject()) + glm::vec3(x, 0.0f, 0.0f);
}

void ReloadZone::UpdateLoadedGunsPosition()
{
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    for (std::size_t i = 0; i < m_LoadedGuns.size(); ++i) {
        PlayerGun* gun = m_LoadedGuns[i].GetLive();
        if (!gun) {
            continue;
        }
        const glm::vec3 place = GetGunPositionAt(static_cast<int>(i));
        if (i + 1 == m_LoadedGuns.size()) {
            tweens.Jump(gun->GetTransform(), place, k_RowJumpHeight, 1, k_RowSeconds);
        } else {
            tweens.Move(gun->GetTransform(), place, k_RowSeconds);
        }
    }
}

// ---- The hand-over ------------------------------------------------------------------------

void ReloadZone::NoteClipApplied(Clip& clip)
{
    m_ClipsOnTheirWay.emplace_back(&clip);
}

bool ReloadZone::ClipsOnTheirWay()
{
    std::erase_if(m_ClipsOnTheirWay, [](const engine::Ref<Clip>& ref) {
        const Clip* clip = ref.GetLive();
        return !clip || !clip->IsOnItsWay();
    });
    return !m_ClipsOnTheirWay.empty();
}

void ReloadZone::CheckTransportFinish()
{
    if (m_TransportFinished || !m_PlayerArrived || FirstClip() || ClipsOnTheirWay()) {
        return;
    }
    m_TransportFinished = true;
    if (m_LoadedGuns.empty() && !m_CurrentGun.GetLive()) {
        SpawnGun();  // a zone built afresh may not have its copy yet
    }
    if (m_LoadedGuns.empty()) {
        GunReady();  // the runner never leaves with no gun: the copy goes as it is, even empty
    }
    After(k_ReloadDelaySeconds, Step::LoadAllGuns);
}

void ReloadZone::LoadAllGuns()
{
    m_RowClosed = true;
    for (const engine::Ref<PlayerGun>& ref : m_LoadedGuns) {
        if (PlayerGun* gun = ref.GetLive()) {
            gun->ReloadGun();
        }
    }
    After(k_HandOverDelaySeconds, Step::PlayerRunContinue);
}

void ReloadZone::PlayerRunContinue()
{
    PlayerController* player = PlayerController::Instance();
    if (!player || !player->IsWaitingAtReloadZone()) {
        spdlog::info("ReloadZone '{}': the runner no longer waits at the zone; the guns stay", GetObject().Name());
        return;
    }
    m_HandedGuns.clear();
    for (const engine::Ref<PlayerGun>& ref : m_LoadedGuns) {
        if (PlayerGun* gun = ref.GetLive()) {
            m_HandedGuns.push_back(gun);
        }
    }
    player->SetUpGuns(m_HandedGuns);
    player->SetUpContinuePos(PositionOf(m_PlayerContinuePos, GetObject()));
    // They are the runner's now: nothing the zone does later moves them.
    m_LoadedGuns.clear();
    m_HandedOver = true;
    After(k_ContinueDelaySeconds, Step::ContinueRun);
}

void ReloadZone::ContinueRun()
{
    PlayerController* player = PlayerController::Instance();
    if (player && player->IsWaitingAtReloadZone()) {
        player->ContinueRun();
    }
}

void ReloadZone::After(float seconds, Step step)
{
    m_Calls.push_back(GetWorld().GetTimers().After(
        seconds,
        [self = engine::Ref<ReloadZone>(this), step] {
            if (ReloadZone* zone = self.GetLive()) {
                zone->Run(step);
            }
        },
        GetObject().Id()));
}

void ReloadZone::Run(Step step)
{
    switch (step) {
    case Step::LoadAllGuns:
        LoadAllGuns();
        return;
    case Step::PlayerRunContinue:
        PlayerRunContinue();
        return;
    case Step::ContinueRun:
        ContinueRun();
        return;
    }
}

}  // namespace Tallowgate
