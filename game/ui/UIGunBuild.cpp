// The workshop screen's buttons, its purchase counter, its level text and the guide of the
// first two levels.
#include "game/ui/UIGunBuild.h"

#include "engine/render/SceneCamera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/data/SupplySaveData.h"
#include "game/runner/GunLoadController.h"
#include "game/ui/UIGuideWave.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWeaponsBag.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/AttachmentSlot.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/IAttachmentItem.h"
#include "game/workshop/MergeController.h"

#include <spdlog/spdlog.h>

#include <functional>

namespace Tallowgate {

void UIGunBuild::DeclareFields(engine::FieldList<UIGunBuild>& f)
{
    f.Add("m_StartButton", &UIGunBuild::m_StartButton)
        .Add("m_BuyButton", &UIGunBuild::m_BuyButton)
        .Add("m_BuyCounter", &UIGunBuild::m_BuyCounter)
        .Add("m_WeaponsButton", &UIGunBuild::m_WeaponsButton)
        .Add("m_LevelText", &UIGunBuild::m_LevelText)
        .Add("m_GuideWave", &UIGunBuild::m_GuideWave)
        .Add("m_GuidePointer", &UIGunBuild::m_GuidePointer);
}

// The state names stand in the order of the GuideStates values, 0 to 5, and each handler is bound
// under its state's name plus _Enter or _Update. A renamed or added state has to change in the
// enum, in this list and in the bindings together. Only the two steps that wait for a drag have an
// _Update; the others move on by a click or a new showing.
UIGunBuild::UIGunBuild()
    : m_GuideStateMachine("UIGunBuild guide",
                          {"NoneGuide", "Level1Buy", "Level1Equip", "Level1Start", "Level2Buy", "Level2Merge"})
{
    m_GuideStateMachine.Bind("NoneGuide_Enter", [this] { NoneGuide_Enter(); });
    m_GuideStateMachine.Bind("Level1Buy_Enter", [this] { Level1Buy_Enter(); });
    m_GuideStateMachine.Bind("Level1Equip_Enter", [this] { Level1Equip_Enter(); });
    m_GuideStateMachine.Bind("Level1Equip_Update", [this] { Level1Equip_Update(); });
    m_GuideStateMachine.Bind("Level1Start_Enter", [this] { Level1Start_Enter(); });
    m_GuideStateMachine.Bind("Level2Buy_Enter", [this] { Level2Buy_Enter(); });
    m_GuideStateMachine.Bind("Level2Merge_Enter", [this] { Level2Merge_Enter(); });
    m_GuideStateMachine.Bind("Level2Merge_Update", [this] { Level2Merge_Update(); });
}

std::string UIGunBuild::LevelTextOf(int level)
{
    return "Level " + std::to_string(level);
}

void UIGunBuild::Awake()
{
    // A missing reference is only reported here: the code that uses these fields checks them for
    // null, so the rest of the screen keeps working.
    const auto missing = [this](bool set, const char* field, const char* consequence) {
        if (!set) {
            spdlog::warn("UIGunBuild on \"{}\": no {} is set, so {}", GetObject().Name(), field, consequence);
        }
    };
    missing(static_cast<bool>(m_StartButton), "m_StartButton", "no run can be started from it");
    missing(static_cast<bool>(m_BuyButton), "m_BuyButton", "no crate can be bought from it");
    missing(static_cast<bool>(m_BuyCounter), "m_BuyCounter", "the purchases are not counted on it");
    missing(static_cast<bool>(m_WeaponsButton), "m_WeaponsButton", "the weapons bag cannot be opened");
    missing(static_cast<bool>(m_LevelText), "m_LevelText", "the level is not shown");
    missing(static_cast<bool>(m_GuideWave), "m_GuideWave", "the guide shows no ring over the buttons");
    missing(static_cast<bool>(m_GuidePointer), "m_GuidePointer", "the guide shows no hand over the crates");
    // The markers are placed at points measured from their parent's top left.
    if (engine::ui::RectTransform* pointer = m_GuidePointer.Get()) {
        pointer->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    }
    if (UIGuideWave* wave = m_GuideWave.Get()) {
        if (auto* rect = wave->GetObject().GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        }
    }
    // Entering NoneGuide runs NoneGuide_Enter, which hides the ring and the hand however content
    // left them.
    m_GuideStateMachine.ChangeState(GuideStates::NoneGuide);
}

void UIGunBuild::OnEnable()
{
    // The order is that of m_Wirings: start, buy, weapons. The actions capture this screen, which
    // is why OnDisable has to take them off the buttons again.
    const std::array<std::pair<UIGeneralButton*, std::function<void()>>, 3> buttons = {{
        {m_StartButton.Get(), [this] { OnStartButtonClick(); }},
        {m_BuyButton.Get(), [this] { OnBuyButtonClick(); }},
        {m_WeaponsButton.Get(), [this] { OnWeaponsButtonClick(); }},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Wiring& wiring = m_Wirings[i];
        // The Wired flag keeps a button from getting the same action twice, which would run one
        // click as two. An unset button leaves its entry unwired.
        if (buttons[i].first && !wiring.Wired) {
            wiring = {engine::Ref<UIGeneralButton>(buttons[i].first), buttons[i].first->AddClickAction(buttons[i].second),
                      true};
        }
    }
    UpdateLevelText();
    UpdateBuyStatus();
    UpdateWeaponsStatus();
    CheckGuide();
}

void UIGunBuild::Update()
{
    // The frame count is shared by the whole world, so the first look after a step begins comes
    // anywhere from 0 to 29 frames later.
    if (GetWorld().FrameCount() % k_GuideCheckFrames == 0) {
        m_GuideStateMachine.Update();
    }
}

void UIGunBuild::OnDisable()
{
    for (Wiring& wiring : m_Wirings) {
        // The id is only valid on the button that gave it, so the removal goes through the
        // reference stored at wiring time. If that button is gone there is nothing to remove, and
        // the entry is still cleared so that the next OnEnable can wire it again.
        if (UIGeneralButton* button = wiring.Button.Get(); button && wiring.Wired) {
            button->RemoveClickAction(wiring.Action);
        }
        wiring = {};
    }
}

SupplySaveData* UIGunBuild::Supply() const
{
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        spdlog::warn("UIGunBuild: no save store, so the crate purchases are not shown");
        return nullptr;
    }
    return &saves->GetSupplySaveData();
}

void UIGunBuild::UpdateLevelText()
{
    engine::ui::Text* text = m_LevelText.Get();
    if (!text) {
        return;
    }
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        spdlog::warn("UIGunBuild: no save store, so the level text stays \"{}\"", text->GetText());
        return;
    }
    text->SetText(LevelTextOf(saves->GetPlayerSaveData().GameLevel));
}

void UIGunBuild::UpdateBuyStatus()
{
    SupplySaveData* supply = Supply();
    if (!supply) {
        return;
    }
    if (UIBuyCrateButton* button = m_BuyButton.Get()) {
        button->UpdateStatus(supply->CurrentLevel, supply->NextPrice());
    }
    if (UIBuyCounter* counter = m_BuyCounter.Get()) {
        counter->UpdateStatus(supply->BuyTimes, supply->NextUnlockCount());
    }
}

void UIGunBuild::UpdateWeaponsStatus()
{
    UINewButton* button = m_WeaponsButton.Get();
    SaveManager* saves = SaveManager::Instance();
    if (!button || !saves) {
        return;
    }
    GunBuildSaveData& guns = saves->GetGunBuildSaveData();
    // The start gun is owned from the first launch, though its record appears only when
    // something asks for it: without it one unlock would count as the only gun.
    (void)guns.GetGunSaveData(GunBuildSaveData::k_StartGunId);
    // With one gun owned the whole button object is switched off; its click action stays wired
    // meanwhile, so showing it again needs nothing more.
    button->GetObject().SetActive(ShowsWeaponsButton(guns.GetUnlockGunCount()));
    button->SetHasNew(guns.NewUnlockedId > 0);
}

void UIGunBuild::OnStartButtonClick()
{
    EventManager::Instance().Broadcast(StartRunEvent{});
    // A start click during another step leaves the guide where it is; CheckGuide picks the step
    // anew on the next showing at level 1 or 2.
    if (m_GuideStateMachine.IsIn(GuideStates::Level1Start)) {
        m_GuideStateMachine.ChangeState(GuideStates::NoneGuide);
    }
}

void UIGunBuild::OnBuyButtonClick()
{
    // A negative position means that the grid is full. Without a grid the test is passed over and
    // the purchase is still tried.
    if (const MergeController* grid = MergeController::Instance(); grid && grid->NextFreePosition() < 0) {
        return;  // no cell to put a crate in: no purchase, and the guide waits
    }
    UIBuyCrateButton* button = m_BuyButton.Get();
    SupplySaveData* supply = Supply();
    bool levelUp = false;
    // Price, crate level and counter are read again only after a completed purchase; a refused one
    // leaves the display as it was.
    if (button && supply && button->Buy(*supply, levelUp) == UIBuyCrateButton::BuyResult::Bought) {
        if (levelUp) {
            spdlog::info("UIGunBuild: the buy button now gives crates of level {}", supply->CurrentLevel);
        }
        UpdateBuyStatus();
    }
    // The guide moves on whether or not the money covered the crate.
    if (m_GuideStateMachine.IsIn(GuideStates::Level1Buy)) {
        // This comes after the purchase because the next step's _Enter looks at the grid's first
        // cell at once to place the hand.
        m_GuideStateMachine.ChangeState(GuideStates::Level1Equip);
    } else if (m_GuideStateMachine.IsIn(GuideStates::Level2Buy)) {
        m_GuideStateMachine.ChangeState(GuideStates::Level2Merge);
    }
}

void UIGunBuild::OnWeaponsButtonClick()
{
    UIManager* ui = UIManager::Existing();
    UIWeaponsBag* bag = ui ? ui->GetView<UIWeaponsBag>() : nullptr;
    if (!bag) {
        spdlog::warn("UIGunBuild: the UI has no weapons bag to open");
        return;
    }
    bag->Show();  // over this screen: neither the current view nor in the history
}

// ---- The guide ---------------------------------------------------------------------------

void UIGunBuild::CheckGuide()
{
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        spdlog::warn("UIGunBuild: no save store, so the guide keeps its step");
        return;
    }
    // Both levels begin at their buy step, and that step's _Enter skips ahead when its work is
    // done. For example, at level 1 with an empty grid and a crate in the first slot, Level1Buy
    // passes straight on to Level1Start.
    switch (saves->GetPlayerSaveData().GameLevel) {
    case 1:
        m_GuideStateMachine.ChangeState(GuideStates::Level1Buy);
        break;
    case 2:
        m_GuideStateMachine.ChangeState(GuideStates::Level2Buy);
        break;
    default:
        break;
    }
}

GuideStates UIGunBuild::CurrentGuide() const
{
    // Before the first ChangeState the machine has no current state, which reads as NoneGuide.
    return m_GuideStateMachine.Current().value_or(GuideStates::NoneGuide);
}

GunBuilder* UIGunBuild::CurrentGunBuilder()
{
    const GunLoadController* loader = GunLoadController::Instance();
    return loader ? loader->CurrentGunBuilder() : nullptr;
}

bool UIGunBuild::AnyItemExists()
{
    const MergeController* grid = MergeController::Instance();
    return grid && !grid->AllAttachmentItems().empty();
}

bool UIGunBuild::CheckBarrelEquipped() const
{
    const GunBuilder* gun = CurrentGunBuilder();
    if (!gun) {
        return false;
    }
    const std::vector<AttachmentSlot*> slots = gun->AttachmentSlots();
    if (slots.empty()) {
        return false;
    }
    const IAttachmentItem* fitted = gun->GetEquippedAttachmentItem(*slots.front());
    // An item of level 0 counts as an empty slot, just like no item.
    return fitted && fitted->Level() > 0;
}

bool UIGunBuild::CheckLevel2Merge() const
{
    const MergeController* grid = MergeController::Instance();
    const GunBuilder* gun = CurrentGunBuilder();
    if (!grid || !gun || grid->AllAttachmentItems().empty()) {
        return false;
    }
    const std::vector<AttachmentSlot*> slots = gun->AttachmentSlots();
    if (slots.empty()) {
        return false;
    }
    // Only cell 0 is looked at, since the hand points there: an equal crate in another cell does
    // not count. Both levels must be exactly 1, so a level 1 crate on the grid with a level 2
    // crate fitted gives false.
    const AttachmentItem* onGrid = grid->GetAttachmentItemOnGrid(0);
    const IAttachmentItem* fitted = gun->GetEquippedAttachmentItem(*slots.front());
    return onGrid && fitted && onGrid->Level() == 1 && fitted->Level() == 1;
}

void UIGunBuild::NoneGuide_Enter()
{
    StopPointer();
    SetPointerShown(false);
    HideWave();
}

void UIGunBuild::Level1Buy_Enter()
{
    // Loose crates are checked before the slot. With a crate on the grid and another already
    // fitted, the guide enters Level1Equip first, and its next _Update moves it on to Level1Start.
    if (AnyItemExists()) {
        m_GuideStateMachine.ChangeState(GuideStates::Level1Equip);
    } else if (CheckBarrelEquipped()) {
        m_GuideStateMachine.ChangeState(GuideStates::Level1Start);
    } else {
        SetPointerShown(false);
        ShowWaveAt(m_BuyButton.Get());
    }
}

void UIGunBuild::Level1Equip_Enter()
{
    GunBuilder* gun = CurrentGunBuilder();
    if (!gun) {
        return;  // no gun in the workshop (yet): nothing to point at
    }
    HideWave();
    const MergeController* grid = MergeController::Instance();
    const AttachmentItem* crate = grid ? grid->GetAttachmentItemOnGrid(0) : nullptr;
    const std::vector<AttachmentSlot*> slots = gun->AttachmentSlots();
    if (!crate || slots.empty()) {
        // The crates lie elsewhere or are all fitted: a hand that points from nowhere would
        // only confuse, so it stays away until the first slot is filled.
        StopPointer();
        SetPointerShown(false);
        return;
    }
    // Shown before the glide is set up, because GlidePointer hides the hand again when there is no
    // camera.
    SetPointerShown(true);
    // Both positions are read once, here; the glide does not follow a crate that is moved later.
    GlidePointer(crate->GetTransform().Position(), slots.front()->GetTransform().Position());
}

void UIGunBuild::Level1Equip_Update()
{
    // This also gets the guide past a Level1Equip_Enter that found no gun or no crate in the first
    // cell, as it depends on the slot alone.
    if (CheckBarrelEquipped()) {
        m_GuideStateMachine.ChangeState(GuideStates::Level1Start);
    }
}

void UIGunBuild::Level1Start_Enter()
{
    StopPointer();
    SetPointerShown(false);
    ShowWaveAt(m_StartButton.Get());
}

void UIGunBuild::Level2Buy_Enter()
{
    if (CheckLevel2Merge()) {
        m_GuideStateMachine.ChangeState(GuideStates::Level2Merge);
        // Level2Merge_Enter has already run inside ChangeState and hidden the ring; going on would
        // show it over the buy button again.
        return;
    }
    ShowWaveAt(m_BuyButton.Get());
}

void UIGunBuild::Level2Merge_Enter()
{
    HideWave();
    SetPointerShown(true);
    // A buy click gets here even without a purchase. If the two level 1 crates are not in place,
    // the guide ends, and NoneGuide_Enter hides the hand that was just shown.
    if (!CheckLevel2Merge()) {
        m_GuideStateMachine.ChangeState(GuideStates::NoneGuide);
        return;
    }
    // No null checks are needed from here on: CheckLevel2Merge has just found the grid, the gun, a
    // first slot and a crate in cell 0. Loosening that check would make these lines unsafe.
    const AttachmentSlot* slot = CurrentGunBuilder()->AttachmentSlots().front();
    const AttachmentItem* crate = MergeController::Instance()->GetAttachmentItemOnGrid(0);
    GlidePointer(slot->GetTransform().Position(), crate->GetTransform().Position());
}

void UIGunBuild::Level2Merge_Update()
{
    // Only the emptied slot is watched, not whether the two crates really merged.
    if (!CheckBarrelEquipped()) {
        m_GuideStateMachine.ChangeState(GuideStates::NoneGuide);
    }
}

glm::vec2 UIGunBuild::GuideCanvasPoint(glm::vec2 pixel) const
{
    const engine::ui::RectTransform* pointer = m_GuidePointer.Get();
    const engine::SceneObject* parent = pointer ? pointer->GetObject().Parent() : nullptr;
    const auto* parentRect = parent ? parent->GetComponent<engine::ui::RectTransform>() : nullptr;
    const engine::ui::Canvas* canvas = pointer ? pointer->GetCanvas() : nullptr;
    // Without a parent rectangle or a canvas with a positive scale the pixel is returned
    // unchanged, which also keeps the division below from dividing by zero.
    if (!parentRect || !canvas || canvas->ScaleFactor() <= 0.0f) {
        return pixel;
    }
    // With the parent's corner at (100, 60) and a scale of 2, pixel (500, 300) becomes (200, 120).
    // The parent is the hand's, yet ShowWaveAt places the ring with the result too, so both
    // markers need the same parent.
    return (pixel - parentRect->GetScreenRect().Min) / canvas->ScaleFactor();
}

void UIGunBuild::ShowWaveAt(const UIGeneralButton* button)
{
    UIGuideWave* wave = m_GuideWave.Get();
    if (!wave) {
        return;
    }
    const auto* buttonRect = button ? button->GetObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* waveRect = wave->GetObject().GetComponent<engine::ui::RectTransform>();
    if (!buttonRect || !waveRect) {
        HideWave();
        return;
    }
    // The ring is placed before it is activated, so its pulse starts over the right button.
    waveRect->SetAnchoredPosition(GuideCanvasPoint(buttonRect->GetScreenRect().Center()));
    wave->GetObject().SetActive(true);
}

void UIGunBuild::HideWave()
{
    if (UIGuideWave* wave = m_GuideWave.Get()) {
        // Deactivating the object also stops the pulse, through UIGuideWave::OnDisable.
        wave->GetObject().SetActive(false);
    }
}

void UIGunBuild::SetPointerShown(bool shown)
{
    if (engine::ui::RectTransform* pointer = m_GuidePointer.Get()) {
        pointer->GetObject().SetActive(shown);
    }
}

void UIGunBuild::GlidePointer(const glm::vec3& from, const glm::vec3& to)
{
    engine::ui::RectTransform* pointer = m_GuidePointer.Get();
    if (!pointer) {
        return;
    }
    engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    if (!camera) {
        spdlog::warn("UIGunBuild: no main camera, so the guide's hand cannot find the crate; it stays hidden");
        StopPointer();
        SetPointerShown(false);
        return;
    }
    // Through the camera's viewport onto the window the canvas is laid out on.
    const engine::Camera view = camera->View();
    const engine::ui::Canvas* canvas = pointer->GetCanvas();
    // Without a canvas the viewport stands in for the window, and the mapping below changes
    // nothing.
    const glm::vec2 window = canvas ? canvas->PixelRect().Size() : glm::vec2(view.Viewport());
    const auto toWindow = [&](const glm::vec3& world) {
        // Dividing by the viewport gives a fraction of the view, which is then scaled to the
        // window: (640, 180) in a 1280 x 720 viewport is (0.5, 0.25), or (960, 270) in a 1920 x
        // 1080 window.
        return glm::vec2(view.WorldToScreen(world)) / glm::vec2(view.Viewport()) * window;
    };
    const glm::vec2 start = GuideCanvasPoint(toWindow(from));
    const glm::vec2 end = GuideCanvasPoint(toWindow(to));

    // The old glide has to end first, as stopping it can still move the hand to that glide's end.
    // Only then is the start position set, which the new tween reads through its getter.
    StopPointer();
    pointer->SetAnchoredPosition(start);
    engine::ui::RectTransform* target = pointer;
    // The tween carries the hand's object as its target, the same one StopPointer kills by.
    m_PointerTween = engine::TweenSystem::Of(GetWorld())
                         .To<glm::vec2>([target] { return target->AnchoredPosition(); },
                                        [target](const glm::vec2& at) { target->SetAnchoredPosition(at); }, end,
                                        k_PointerGlideSeconds, engine::TweenTarget::Of(pointer->GetObject()))
                         .SetLoops(-1, engine::LoopType::Restart);
    m_PointerGlide = std::make_pair(start, end);
}

void UIGunBuild::StopPointer()
{
    if (engine::ui::RectTransform* pointer = m_GuidePointer.Get()) {
        // This ends the tweens registered for the hand's object, not just the one in
        // m_PointerTween, so another animation put on that object would stop as well.
        engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(pointer->GetObject()), true);
    }
    m_PointerTween = {};
    m_PointerGlide.reset();
}

}  // namespace Tallowgate
