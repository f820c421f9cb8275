// The unlock screen's comparison, its entrance with the turning shine, and the one claim.
#include "game/ui/UIUnlockWeapon.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/SoundPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/SaveManager.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

namespace Tallowgate {

namespace {
// The shine turns "forever": as many whole turns as a 32-bit count holds.
constexpr int k_EndlessTurns = std::numeric_limits<std::int32_t>::max();
}  // namespace

// Compares a won gun with the current one, plays an entrance and takes one claim. ShowUnlockWeapon
// fills the rows and calls Show, which puts the parts at their starting state and runs a sequence;
// that sequence starts the shine, whose picture Update then picks from its rotation. The claim
// records the gun, hides the screen and broadcasts GameOverEvent. The three tween handles are
// killed before a new showing, so old animations do not work against new ones.
void UIUnlockWeapon::DeclareFields(engine::FieldList<UIUnlockWeapon>& f)
{
    f.Add("m_WeaponNameText", &UIUnlockWeapon::m_WeaponNameText)
        .Add("m_ShineImage", &UIUnlockWeapon::m_ShineImage)
        .Add("m_WeaponImage", &UIUnlockWeapon::m_WeaponImage)
        .Add("m_PerformanceTransform", &UIUnlockWeapon::m_PerformanceTransform)
        .Add("m_PerformanceCells", &UIUnlockWeapon::m_PerformanceCells)
        .Add("m_ClaimButton", &UIUnlockWeapon::m_ClaimButton)
        .Add("m_ShineFrames", &UIUnlockWeapon::m_ShineFrames)
        .Add("m_ShineRepeatDegrees", &UIUnlockWeapon::m_ShineRepeatDegrees);
}

std::string UIUnlockWeapon::ComparisonText(UIUnlockPerformanceCell::WeaponPerformanceType type,
                                           const std::optional<GunData>& gun)
{
    using Type = UIUnlockPerformanceCell::WeaponPerformanceType;
    if (!gun) {
        return k_NoValue;
    }
    switch (type) {
    case Type::Damage:
        return UIUnlockPerformanceCell::StatText(gun->BaseDamage);
    case Type::FireRate:
        return UIUnlockPerformanceCell::StatText(gun->BaseFireRate);
    case Type::Range:
        return UIUnlockPerformanceCell::StatText(gun->BaseRange);
    case Type::Income:
        return UIUnlockPerformanceCell::IncomeText(gun->Income);
    }
    // The four cases all return, so this is left for a number outside the enum.
    return k_NoValue;
}

std::vector<UIUnlockPerformanceCell*> UIUnlockWeapon::PerformanceCells() const
{
    std::vector<UIUnlockPerformanceCell*> cells;
    for (const auto& cell : m_PerformanceCells) {
        // Empty references are skipped, so the result can be shorter than m_PerformanceCells and
        // positions in the two need not match.
        if (UIUnlockPerformanceCell* live = cell.Get()) {
            cells.push_back(live);
        }
    }
    return cells;
}

// ---------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------

void UIUnlockWeapon::Awake()
{
    if (!m_ClaimButton) {
        spdlog::warn("UIUnlockWeapon on \"{}\": no m_ClaimButton is set, so the unlock cannot be claimed",
                     GetObject().Name());
    }
}

void UIUnlockWeapon::OnEnable()
{
    // The flag pairs each added action with one removal in OnDisable. Adding twice would overwrite
    // m_ClaimAction, and the first action could no longer be removed.
    if (UIGeneralButton* button = m_ClaimButton.Get(); button && !m_ClaimWired) {
        m_ClaimAction = button->AddClickAction([this] { OnClaimButtonClicked(); });
        m_ClaimWired = true;
    }
}

void UIUnlockWeapon::OnDisable()
{
    // Nothing of the entrance runs on while the screen is away, the endless turn least of all.
    m_Sequence.Kill();
    // The shine is started from a callback and is not part of m_Sequence, so killing the sequence
    // does not stop it.
    m_ShineTurn.Kill();
    if (UIGeneralButton* button = m_ClaimButton.Get(); button && m_ClaimWired) {
        button->RemoveClickAction(m_ClaimAction);
    }
    m_ClaimWired = false;
}

void UIUnlockWeapon::Update()
{
    if (m_ShineTurn.IsPlaying()) {
        ShowShineFrame();
    }
}

// ---------------------------------------------------------------------------------------
// Showing and the claim
// ---------------------------------------------------------------------------------------

void UIUnlockWeapon::ShowUnlockWeapon(int gunId)
{
    m_GunId = gunId;
    m_Claimed = false;
    const DataManager* data = DataManager::Instance();
    // A missing data manager gives an empty result too, so after the check below data is known to
    // be non-null.
    const std::optional<GunData> won = data ? data->FindGunData(gunId) : std::nullopt;
    if (!won) {
        spdlog::warn("UIUnlockWeapon: the gun table has no gun {}; the unlock screen is skipped", gunId);
        EventManager::Instance().Broadcast(GameOverEvent{});
        return;
    }
    SaveManager* saves = SaveManager::Instance();
    const int currentId = saves ? saves->GetGunBuildSaveData().CurrentGunId : GunBuildSaveData::k_StartGunId;
    const std::optional<GunData> current = data->FindGunData(currentId);
    if (!current) {
        spdlog::warn("UIUnlockWeapon: the gun table has no current gun {}; its values show \"{}\"", currentId,
                     k_NoValue);
    }
    for (UIUnlockPerformanceCell* cell : PerformanceCells()) {
        cell->SetFromValue(ComparisonText(cell->PerformanceType(), current));
        cell->SetToValue(ComparisonText(cell->PerformanceType(), won));
    }
    if (engine::ui::Image* image = m_WeaponImage.Get()) {
        image->SetSprite(data->GetGunSprite(gunId));
    }
    if (engine::ui::Text* name = m_WeaponNameText.Get()) {
        name->SetText(won->Name);
    }
    Show();
}

void UIUnlockWeapon::Show()
{
    GetObject().SetActive(true);
    m_Presented = true;
    SoundPlayer::Of(GetWorld()).Play(SoundEffect::UnlockFanfare);
    // A shrink still running from Hide would scale against the pop, and its completion would hide
    // the screen just shown.
    m_ScreenTween.Kill();
    m_Sequence.Kill();
    m_ShineTurn.Kill();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    m_ScreenTween = tweens.Scale(GetTransform(), 1.0f, k_PopSeconds).SetEase(engine::Ease::OutBack);
    if (engine::ui::Image* image = m_WeaponImage.Get()) {
        image->GetTransform().SetLocalScale(glm::vec3(0.0f));
        glm::vec4 colour = image->Color();
        // Only the alpha is cleared; the tint stays, and the entrance fades the alpha back to 1.
        image->SetColor({colour.r, colour.g, colour.b, 0.0f});
    }
    if (engine::ui::RawImage* shine = m_ShineImage.Get()) {
        shine->GetObject().SetActive(false);
    }
    if (engine::ui::RectTransform* panel = m_PerformanceTransform.Get()) {
        panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    PlayEntrance();
}

void UIUnlockWeapon::PlayEntrance()
{
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    m_Sequence = tweens.CreateSequence(engine::TweenTarget::Of(*this));
    // Counted from the start, the shine appears at 0.3 s, the gun pops from 0.3 to 0.8 s with its
    // fade done at 0.6 s, and the panel pops from 1.0 to 1.5 s.
    m_Sequence.AppendInterval(k_ShineDelaySeconds).AppendCallback([this] { StartShine(); });
    if (engine::ui::Image* image = m_WeaponImage.Get()) {
        m_Sequence.Append(tweens.Scale(image->GetTransform(), 1.0f, k_GunPopSeconds).SetEase(engine::Ease::OutBack))
            .Join(engine::ui::UiTweens::Fade(tweens, *image, 1.0f, k_GunFadeSeconds));
    } else {
        // Waits as long as the gun's pop would take, so the panel still comes in at 1.0 s.
        m_Sequence.AppendInterval(k_GunPopSeconds);
    }
    m_Sequence.AppendInterval(k_PanelDelaySeconds);
    if (engine::ui::RectTransform* panel = m_PerformanceTransform.Get()) {
        m_Sequence.Append(tweens.Scale(panel->GetTransform(), 1.0f, k_PanelPopSeconds).SetEase(engine::Ease::OutBack));
    }
}

void UIUnlockWeapon::StartShine()
{
    engine::ui::RawImage* shine = m_ShineImage.Get();
    if (!shine) {
        return;
    }
    shine->GetObject().SetActive(true);
    // A turn left over from an earlier showing stops first: one shine, one turn.
    m_ShineTurn.Kill();
    engine::Transform& transform = shine->GetTransform();
    // glm takes w first, so this is no rotation, and the turn starts from the strip's first frame.
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Linear easing keeps the speed even across the joins, and since 360 degrees looks the same as
    // 0, each restart goes unseen.
    m_ShineTurn = engine::TweenSystem::Of(GetWorld())
                      .LocalRotate(transform, glm::vec3(0.0f, 0.0f, 360.0f), k_ShineTurnSeconds,
                                   engine::RotateMode::FullTurn)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(k_EndlessTurns, engine::LoopType::Restart);
    ShowShineFrame();
}

void UIUnlockWeapon::ShowShineFrame()
{
    engine::ui::RawImage* shine = m_ShineImage.Get();
    // Besides leaving a single picture alone, this keeps zero out of the divisions and fmod calls
    // below.
    if (!shine || m_ShineFrames <= 1 || m_ShineRepeatDegrees <= 0.0f) {
        return;
    }
    const glm::quat& turn = shine->GetTransform().LocalRotation();
    // For a turn about z alone, z and w are the sine and cosine of half the angle. At 90 degrees
    // both are about 0.707, atan2 gives 45 degrees, and doubling gives 90.
    const float degrees = glm::degrees(2.0f * std::atan2(turn.z, turn.w));
    // fmod keeps the sign of its first argument, so a negative angle is lifted into range: with a
    // repeat of 90, -40 becomes 50, while 50 becomes 140 and then 50 again.
    const float within = std::fmod(std::fmod(degrees, m_ShineRepeatDegrees) + m_ShineRepeatDegrees, m_ShineRepeatDegrees);
    // With 6 frames over 90 degrees, 50 gives 3.33 and so frame 3. The final remainder brings a
    // value rounded up to 6 back to frame 0.
    const int frame = static_cast<int>(within / m_ShineRepeatDegrees * static_cast<float>(m_ShineFrames)) % m_ShineFrames;
    const float width = 1.0f / static_cast<float>(m_ShineFrames);
    // The rectangle is x, y, width, height in texture fractions: frame 3 of 6 starts at 0.5 and is
    // one sixth wide.
    shine->SetUvRect({static_cast<float>(frame) * width, 0.0f, width, 1.0f});
}

void UIUnlockWeapon::Hide()
{
    // Stops a pop in that is still running, which would otherwise pull the scale up during the
    // shrink.
    m_ScreenTween.Kill();
    // A screen that was never presented (the view manager hides every view at the start)
    // goes at once: nothing may stand over the other screens while it shrinks.
    const bool shrinks = m_Presented && IsShown();
    // Cleared before the shrink ends, so a second Hide in that time takes the direct path and
    // closes the screen at once.
    m_Presented = false;
    if (!shrinks) {
        UIView::Hide();
        return;
    }
    m_ScreenTween = engine::TweenSystem::Of(GetWorld())
                        .Scale(GetTransform(), 0.0f, k_PopSeconds)
                        .SetEase(engine::Ease::InSine)
                        .SetTarget(engine::TweenTarget::Of(*this))
                        .OnComplete([this] { UIView::Hide(); });
}

void UIUnlockWeapon::OnClaimButtonClicked()
{
    // The button can still be tapped while the screen shrinks, so the flag keeps a second tap from
    // broadcasting GameOverEvent again.
    if (m_Claimed) {
        spdlog::debug("UIUnlockWeapon: gun {} was claimed already; the tap does nothing", m_GunId);
        return;
    }
    // Set before anything else runs, so a claim made from within the calls below already finds it
    // taken.
    m_Claimed = true;
    if (SaveManager* saves = SaveManager::Instance()) {
        saves->GetGunBuildSaveData().UnlockGun(m_GunId);
        spdlog::info("UIUnlockWeapon: gun {} unlocked", m_GunId);
    } else {
        spdlog::error("UIUnlockWeapon: no save store, so gun {} cannot be recorded as unlocked", m_GunId);
    }
    // For a presented screen this only starts the shrink, so the event below goes out while the
    // screen is still closing.
    Hide();
    EventManager::Instance().Broadcast(GameOverEvent{});
}

}  // namespace Tallowgate
