// Clips: filling, sending off to the conveyor, emptying and the throw-away.
#include "game/runner/Clip.h"

#include "game/audio/SoundPlayer.h"
#include "game/level/LevelConveyor.h"
#include "game/level/TrackContact.h"
#include "game/runner/Bullet.h"
#include "game/runner/ClipBullet.h"
#include "game/runner/ReloadZone.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void Clip::DeclareFields(engine::FieldList<Clip>& f)
{
    DeclareBaseFields(f);
    f.Add("m_Bullets", &Clip::m_Bullets)
        .Add("m_ClipTransform", &Clip::m_ClipTransform)
        .Add("m_NumBubble", &Clip::m_NumBubble)
        .Add("m_NumText", &Clip::m_NumText);
}

// ---- Hooks --------------------------------------------------------------------------------

void Clip::Awake()
{
    Spawnable::Awake();
    UpdateNumText();
    if (IsAuthoring()) {
        return;  // drawn as they are while the level is edited
    }
    // Entries may be empty references, so each one is resolved and checked before use.
    for (const engine::Ref<ClipBullet>& ref : m_Bullets) {
        if (ClipBullet* bullet = ref.Get()) {
            bullet->Hint();
        }
    }
}

void Clip::OnTriggerEnter(engine::Collider& other)
{
    if (m_Applied) {
        return;  // on its way: bullets fly through, the runner has taken it
    }
    // The runner's touch sends the clip off however full it is, whereas bullets do so only by
    // filling the last place.
    if (IsRunner(other)) {
        Apply();
    } else if (Bullet* bullet = FlyingBulletOf(other)) {
        CheckZMove();
        AddBullet();
        // Told last, after the hit has been counted. This still runs when AddBullet has just
        // filled the clip and sent it off, so the final bullet ends its flight as well, unless it
        // penetrates.
        bullet->HitTarget();
    }
}

// ---- Filling ------------------------------------------------------------------------------

ClipBullet* Clip::BulletAt(int index) const
{
    // Null means either an index out of range or a cartridge reference that is empty, so callers
    // must check the result.
    if (index < 0 || index >= Size()) {
        return nullptr;
    }
    return m_Bullets[static_cast<std::size_t>(index)].Get();
}

void Clip::AddBullet()
{
    if (m_LoadCount < 0 || m_LoadCount >= Size()) {
        return;
    }
    // A missing cartridge object only skips the display; the hit is still counted below.
    if (ClipBullet* bullet = BulletAt(m_LoadCount)) {
        bullet->Show();
    }
    ++m_LoadCount;
    UpdateNumText();
    // With a size of 6, the sixth hit raises the count from 5 to 6 and sends the clip off at once.
    if (m_LoadCount == Size()) {
        Apply();
    }
}

void Clip::UpdateNumText()
{
    if (engine::TextLabel* label = m_NumText.Get()) {
        label->SetText(fmt::format("{}/{}", m_LoadCount, Size()));
    }
}

// ---- Sending off and emptying -------------------------------------------------------------

void Clip::Apply()
{
    if (m_Applied) {
        return;
    }
    // Stopped before the conveyor takes over the transform, so that the clip's own movement does
    // not compete with the transport.
    StopMove();
    // Set before the calls below, so that a repeated Apply returns early and OnTriggerEnter
    // ignores further contacts.
    m_Applied = true;
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::PickupClip);
    if (engine::SceneObject* bubble = m_NumBubble.Get()) {
        bubble->SetActive(false);
    }
    if (LevelConveyor* conveyor = LevelConveyor::Instance()) {
        conveyor->TransportItem(GetTransform());
    } else {
        spdlog::warn("Clip '{}': no side conveyor to carry it; it stays where it was", GetObject().Name());
    }
    if (!IsAuthoring()) {
        // With 4 of 6 filled, the cartridges at index 4 and 5 are hidden. While authoring they
        // stay visible, just as Awake leaves them.
        for (int i = m_LoadCount; i < Size(); ++i) {
            if (ClipBullet* bullet = BulletAt(i)) {
                bullet->Hide();  // only the filled cartridges ride along
            }
        }
    }
    // Comes last, so the zone is told of a clip that is already marked as applied and has been
    // offered to the conveyor.
    if (ReloadZone* zone = ReloadZone::Instance()) {
        zone->NoteClipApplied(*this);
    }
}

// The trip has two stages, the hop and the ride, and either one counts. Without a conveyor only a
// playing tween on the clip can make this true.
bool Clip::IsOnItsWay() const
{
    if (!m_Applied || m_Arrived) {
        return false;
    }
    const LevelConveyor* conveyor = LevelConveyor::Instance();
    if (conveyor && conveyor->IsCarrying(GetObject())) {
        return true;
    }
    // The hop onto the belt is the conveyor's sequence on the clip.
    return engine::TweenSystem::Of(GetWorld()).PlayingCount(engine::TweenTarget::Of(GetObject())) > 0;
}

bool Clip::MarkArrived()
{
    // Only the first call returns true, so a caller can use the result to handle the arrival once.
    if (m_Arrived) {
        return false;
    }
    m_Arrived = true;
    return true;
}

ClipBullet* Clip::PopBullet()
{
    if (m_LoadCount < 1) {
        return nullptr;
    }
    // Cartridges leave in the reverse order of filling: a count of 4 drops to 3 and yields index
    // 3. The count drops even if that reference is empty, so a null result alone does not prove
    // that the clip is empty.
    --m_LoadCount;
    return BulletAt(m_LoadCount);
}

void Clip::Clear()
{
    // Keeps a second call from starting another throw and scheduling another destruction.
    if (m_Cleared) {
        return;
    }
    m_Cleared = true;
    engine::SceneObject* model = m_ClipTransform.GetLive();
    // Without a live model the clip's own transform is thrown instead, so the removal at the end
    // still takes place.
    engine::Transform& thrown = model ? model->GetTransform() : GetTransform();
    engine::World& world = GetWorld();
    engine::Random& random = world.GetRandom();
    // Whole turns as written, so it tumbles: a shortest-path turn to these angles would barely move.
    const glm::vec3 spin{static_cast<float>(random.Range(k_SpinMin, k_SpinMax)),
                         static_cast<float>(random.Range(k_SpinMin, k_SpinMax)),
                         static_cast<float>(random.Range(k_RollMin, k_RollMax))};
    auto& tweens = engine::TweenSystem::Of(world);
    // Done before the throw is created, so that this kill cannot catch the new sequence.
    engine::TweenSystem::Of(world).Kill(engine::TweenTarget::Of(GetObject()));  // off the belt's hop, if still on it
    // The callback runs after the throw, when the clip may already be gone, so it holds a checked
    // reference instead of `this`.
    const engine::Ref<engine::SceneObject> self = GetObject();
    // Jump and spin share one duration and run together. At the end the whole clip object is
    // destroyed, even if only its model was thrown.
    tweens.CreateSequence(engine::TweenTarget::Of(thrown))
        .Append(tweens.Jump(thrown, thrown.Position() + k_ThrowOffset, k_ThrowHeight, 1, k_ThrowSeconds))
        .Join(tweens.Rotate(thrown, spin, k_ThrowSeconds, engine::RotateMode::FullTurn))
        .OnComplete([self, &world] {
            if (engine::SceneObject* object = self.Get()) {
                world.Destroy(*object);
            }
        });
}

}  // namespace Tallowgate
