// Bullet-mode gates: unlocking by hits, the filling icon and the mode given on passing.
#include "game/level/FunctionalGate.h"

#include "game/audio/SoundPlayer.h"
#include "game/level/TrackContact.h"
#include "game/runner/Bullet.h"
#include "game/runner/PlayerController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace Tallowgate {

namespace {
// A fill this close to the progress is taken as there (the easing would creep for ever).
constexpr float k_FillCloseEnough = 0.001f;
}  // namespace

// ---- Stored data ---------------------------------------------------------------------------

std::vector<SpawnableObjectData> FunctionalGate::GetStoredDatas() const
{
    std::vector<SpawnableObjectData> datas = Spawnable::GetStoredDatas();
    datas.push_back({std::string(k_StoredDataKeyType), StoredValue::WriteEnum<GateType>(m_GateType, k_TypeNames)});
    datas.push_back({std::string(k_StoredDataKeyValue), StoredValue::WriteInt(m_Value)});
    return datas;
}

void FunctionalGate::SetStoredDatas(const std::vector<SpawnableObjectData>& datas)
{
    Spawnable::SetStoredDatas(datas);
    // Pairs are applied in list order and each refreshes the display at once. Other keys are
    // passed over here, and a missing key leaves its field as it was.
    for (const SpawnableObjectData& data : datas) {
        if (data.Key == k_StoredDataKeyType) {
            m_GateType = ReadStoredEnum<GateType>(data, k_TypeNames);
            UpdateType();
        } else if (data.Key == k_StoredDataKeyValue) {
            m_Value = ReadStoredInt(data);
            UpdateValue();
        }
    }
}

// ---- Display -------------------------------------------------------------------------------

std::string_view FunctionalGate::TitleOf(GateType type)
{
    switch (type) {
    case GateType::Split: return "Split";
    case GateType::Penetration: return "Penetration";
    case GateType::Incendiary: return "Incendiary";
    }
    // Reached only with a value outside the enum, since each enumerator returns above.
    return "";
}

float FunctionalGate::ProgressOf(int hits, int needed)
{
    if (needed <= 0) {
        return hits > 0 ? 1.0f : 0.0f;  // nothing to count towards: open on the first hit
    }
    // 3 hits of 4 give 0.75; 5 of 4 would give 1.25 and are held at 1.
    return std::clamp(static_cast<float>(hits) / static_cast<float>(needed), 0.0f, 1.0f);
}

const std::string& FunctionalGate::SpriteOf(GateType type) const
{
    switch (type) {
    case GateType::Penetration: return m_PenetrationSprite;
    case GateType::Incendiary: return m_IncendiarySprite;
    case GateType::Split: break;
    }
    // Split ends here, and so does a value outside the enum.
    return m_SplitSprite;
}

void FunctionalGate::UpdateType()
{
    if (engine::TextLabel* title = m_TitleText.Get()) {
        title->SetText(std::string(TitleOf(m_GateType)));
    }
    for (const engine::Ref<engine::SpriteRenderer>& icon : {m_IconImageBg, m_IconImage}) {
        if (engine::SpriteRenderer* live = icon.Get()) {
            live->SetSprite(SpriteOf(m_GateType));
        }
    }
}

void FunctionalGate::UpdateValue()
{
    if (m_Applied) {
        return;
    }
    // This only sets the target; the visible fill moves towards it in FollowProgress, frame by
    // frame.
    m_Progress = ProgressOf(m_Hits, m_Value);
    if (engine::SpriteRenderer* background = m_IconImageBg.Get()) {
        auto& tweens = engine::TweenSystem::Of(GetWorld());
        // Tweens still running on the background are killed before the new punch starts, so quick
        // hits do not pile up punches on one scale.
        tweens.Kill(engine::TweenTarget::Of(background->GetObject()), true);
        tweens.PunchScale(background->GetTransform(), glm::vec3(k_PunchSize), k_PunchSeconds, 0, 1.0f);
    }
}

void FunctionalGate::FollowProgress(float dt)
{
    engine::SpriteRenderer* icon = m_IconImage.Get();
    // The exact comparison works because the last step below copies m_Progress into the fill
    // unchanged.
    if (icon == nullptr || icon->FillAmount() == m_Progress) {
        return;
    }
    const float fill = icon->FillAmount();
    // A frame of 0.02 s gives a step of 0.4, so a fill of 0 heading for 0.5 goes to 0.2, then
    // 0.32. From 0.05 s upwards the step is held at 1, which keeps a slow frame from overshooting
    // the target.
    const float step = std::clamp(dt * k_FillRate, 0.0f, 1.0f);
    float next = fill + (m_Progress - fill) * step;
    // A progress of 0 empties the icon at once instead of easing down.
    if (m_Progress == 0.0f || std::abs(m_Progress - next) < k_FillCloseEnough) {
        next = m_Progress;
    }
    icon->SetFillAmount(next);
}

// ---- The run -------------------------------------------------------------------------------

void FunctionalGate::ResetSpawnable()
{
    // m_Progress is not reset here, and FollowProgress reads that rather than m_Hits, so the fill
    // stays where it is.
    m_Available = false;
    m_Applied = false;
    m_Hits = 0;
}

void FunctionalGate::OnBulletHit(Bullet& bullet)
{
    // Returning before HitTarget means that a gate already applied does not affect the bullet.
    if (m_Applied) {
        return;
    }
    // Counting stops once the gate is unlocked: with m_Value at 3 the third hit opens it, and a
    // fourth only reaches HitTarget.
    if (!m_Available) {
        ++m_Hits;
        UpdateValue();
        // A gate with m_Value at 0 still starts locked and opens on its first hit, in step with
        // ProgressOf.
        if (m_Hits >= m_Value) {
            m_Available = true;
        }
    }
    bullet.HitTarget();
}

void FunctionalGate::ActivateGate()
{
    if (m_Applied || !m_Available) {
        return;
    }
    // Without a runner instance no mode is given, yet the gate still sounds and is destroyed.
    if (PlayerController* runner = PlayerController::Instance()) {
        switch (m_GateType) {
        case GateType::Split: runner->BulletSplit(); break;
        case GateType::Penetration: runner->BulletChangePenetration(); break;
        case GateType::Incendiary: runner->BulletChangeIncendiary(); break;
        }
    }
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::GateGood);
    // Set before Destroy, so a further contact that arrives while the object still exists cannot
    // give the mode twice.
    m_Applied = true;
    GetWorld().Destroy(GetObject());
}

// ---- Hooks ---------------------------------------------------------------------------------

void FunctionalGate::Awake()
{
    Spawnable::Awake();
    UpdateType();
    // The starting fill is written directly, without the easing or the punch that a hit brings.
    m_Progress = ProgressOf(m_Hits, m_Value);
    if (engine::SpriteRenderer* icon = m_IconImage.Get()) {
        icon->SetFillAmount(m_Progress);
    }
}

void FunctionalGate::Update()
{
    Spawnable::Update();
    if (!m_Applied && !IsAuthoring()) {
        FollowProgress(GetWorld().DeltaTime());
    }
}

void FunctionalGate::OnTriggerEnter(engine::Collider& other)
{
    if (Bullet* bullet = FlyingBulletOf(other)) {
        // A collider that counts as a flying bullet is handled only as one; the runner test is not
        // reached for it.
        OnBulletHit(*bullet);
    } else if (IsRunner(other)) {
        ActivateGate();
    }
}

}  // namespace Tallowgate
