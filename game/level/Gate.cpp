// Stat gates: their value and tint, bullet hits, and the runner passing through.
#include "game/level/Gate.h"

#include "game/audio/SoundPlayer.h"
#include "game/level/DoubleGates.h"
#include "game/level/TrackContact.h"
#include "game/runner/Bullet.h"
#include "game/runner/PlayerController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <span>
#include <string>

namespace Tallowgate {

// ---- Stored data ---------------------------------------------------------------------------

std::vector<SpawnableObjectData> Gate::GetStoredDatas() const
{
    std::vector<SpawnableObjectData> datas = Spawnable::GetStoredDatas();
    // Written by name through k_TypeNames, so stored data holds "FireRate" without the space that
    // the title's "Fire Rate" has; the two spellings are kept apart on purpose of use, one for
    // storage and one for display.
    datas.push_back({std::string(k_StoredDataKeyType), StoredValue::WriteEnum<GateType>(m_GateType, k_TypeNames)});
    datas.push_back({std::string(k_StoredDataKeyValue), StoredValue::WriteFloat(m_Value)});
    return datas;
}

void Gate::SetStoredDatas(const std::vector<SpawnableObjectData>& datas)
{
    Spawnable::SetStoredDatas(datas);
    // Entries may come in any order. A key that is neither of the two is passed over here, a
    // missing one leaves the member as the template set it, and of two entries with the same key
    // the later wins. Each match refreshes its own label at once.
    for (const SpawnableObjectData& data : datas) {
        if (data.Key == k_StoredDataKeyType) {
            m_GateType = ReadStoredEnum<GateType>(data, k_TypeNames);
            UpdateTitleText();
        } else if (data.Key == k_StoredDataKeyValue) {
            m_Value = ReadStoredFloat(data);
            UpdateValueText();
        }
    }
}

// ---- Display -------------------------------------------------------------------------------

std::string_view Gate::TitleOf(GateType type)
{
    switch (type) {
    case GateType::Damage: return "Damage";
    case GateType::FireRate: return "Fire Rate";
    case GateType::Range: return "Range";
    }
    // Reached only by a value outside the enumerators, which then gives an empty title.
    return "";
}

std::string Gate::ValueTextOf(float value)
{
    // The sign is written by hand and the number from its absolute value, so that a minus never
    // appears twice: -2.5 gives "-" and then "2.5". Zero is not below 0 and takes the plus.
    std::string text(1, value < 0.0f ? '-' : '+');
    text += StoredValue::WriteFloat(std::abs(value));
    return text;
}

void Gate::UpdateTitleText()
{
    if (engine::TextLabel* title = m_TitleText.Get()) {
        title->SetText(std::string(TitleOf(m_GateType)));
    }
}

void Gate::UpdateValueText()
{
    ShowValue(true);
}

void Gate::ShowValue(bool punch)
{
    // An applied gate is already on its way out, so its label and tint stay as they were when it
    // was taken.
    if (m_Applied) {
        return;
    }
    // The tint comes before the label check, so a gate without a label still changes colour. Zero
    // counts as a gain: a gate at -1 turns with its next bullet.
    SetGateColor(m_Value < 0.0f ? m_NegativeValueColor : m_PositiveValueColor);
    engine::TextLabel* label = m_ValueText.Get();
    if (label == nullptr) {
        return;
    }
    label->SetText(ValueTextOf(m_Value));
    if (punch) {
        // The running punch is finished first, so that the new one starts from the label's resting
        // scale. With quick hits the swelling would otherwise build on a label that is already
        // enlarged.
        CompleteLabelTweens();
        engine::TweenSystem::Of(GetWorld())
            .PunchScale(label->GetTransform(), glm::vec3(k_PunchSize), k_PunchSeconds, 0, 1.0f);
    }
}

void Gate::SetGateColor(const glm::vec4& color)
{
    // Hits that do not cross zero, such as 3 to 4, end here without touching a renderer.
    if (color == m_GateColor) {
        return;
    }
    m_GateColor = color;
    // The renderer's tint keeps the panels on their shared material (one batch for all gates).
    for (const engine::Ref<engine::MeshRenderer>& renderer : m_ColorRenderers) {
        if (engine::MeshRenderer* live = renderer.Get()) {
            live->SetColor(color);
        }
    }
}

void Gate::CompleteLabelTweens()
{
    if (engine::TextLabel* label = m_ValueText.Get()) {
        // Tweens are found by the label's object as their target, the same object whose transform
        // ShowValue punches.
        engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(label->GetObject()), true);
    }
}

// ---- The run -------------------------------------------------------------------------------

void Gate::AddValue(float value)
{
    m_Value += value;
    UpdateValueText();
}

void Gate::SetPair(DoubleGates* pair)
{
    m_Pair = pair;
}

void Gate::StartZMove()
{
    // Does nothing for a gate without a z move, so the first hit can call it without asking.
    if (m_ZMove) {
        CheckZMove();
    }
}

void Gate::OnBulletHit(Bullet& bullet)
{
    // Returns before HitTarget as well, so a gate that is already taken neither counts the bullet
    // nor stops it.
    if (m_Applied) {
        return;
    }
    if (m_FirstHit) {
        m_FirstHit = false;
        if (DoubleGates* pair = m_Pair.Get()) {
            pair->StartZMove();  // the pair moves off together, whichever gate was hit
        } else {
            StartZMove();
        }
    }
    AddValue(1.0f);
    bullet.HitTarget();
}

void Gate::ActivateGate()
{
    // Destroying a gate does not end this call's effects at once, and a second trigger may still
    // arrive; the flag keeps the value from being added to the runner twice.
    if (m_Applied) {
        return;
    }
    // Without a runner no stat changes, but the gate is still used up and its sound played.
    if (PlayerController* runner = PlayerController::Instance()) {
        switch (m_GateType) {
        case GateType::Damage: runner->AddDamage(m_Value); break;
        case GateType::FireRate: runner->AddFireRate(m_Value); break;
        case GateType::Range: runner->AddRange(m_Value); break;
        }
    }
    if (Gate* partner = m_ConnectingGate.Get()) {
        partner->m_Applied = true;  // at once: touching both in one step takes only this one
        // The links are cut on both sides, so neither gate of a taken pair still leads to the
        // other.
        partner->m_ConnectingGate.Reset();
        GetWorld().Destroy(partner->GetObject());
        m_ConnectingGate.Reset();
    }
    // Splits at zero just as the tint does, so a gate in the gain colour also has the good sound.
    SoundPlayer::Of(GetWorld()).Play(m_Value >= 0.0f ? SoundEffect::GateGood : SoundEffect::GateBad);
    m_Applied = true;
    // The punch is finished while the label still exists, before its gate is destroyed.
    CompleteLabelTweens();
    GetWorld().Destroy(GetObject());
}

// ---- Hooks ---------------------------------------------------------------------------------

void Gate::Awake()
{
    Spawnable::Awake();
    UpdateTitleText();
    ShowValue(false);  // the template's own value, until stored data says otherwise
}

void Gate::OnTriggerEnter(engine::Collider& other)
{
    if (Bullet* bullet = FlyingBulletOf(other)) {
        OnBulletHit(*bullet);
    } else if (IsRunner(other)) {
        ActivateGate();
    }
}

}  // namespace Tallowgate
