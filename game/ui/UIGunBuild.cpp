// The workshop screen's buttons, its purchase counter and its level text.
#include "game/ui/UIGunBuild.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/GunBuildSaveData.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/data/SupplySaveData.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWeaponsBag.h"

#include <spdlog/spdlog.h>

#include <functional>

namespace Tallowgate {

void UIGunBuild::DeclareFields(engine::FieldList<UIGunBuild>& f)
{
    f.Add("m_StartButton", &UIGunBuild::m_StartButton)
        .Add("m_BuyButton", &UIGunBuild::m_BuyButton)
        .Add("m_BuyCounter", &UIGunBuild::m_BuyCounter)
        .Add("m_WeaponsButton", &UIGunBuild::m_WeaponsButton)
        .Add("m_LevelText", &UIGunBuild::m_LevelText);
}

std::string UIGunBuild::LevelTextOf(int level)
{
    return "Level " + std::to_string(level);
}

void UIGunBuild::Awake()
{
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
}

void UIGunBuild::OnEnable()
{
    const std::array<std::pair<UIGeneralButton*, std::function<void()>>, 3> buttons = {{
        {m_StartButton.Get(), [this] { OnStartButtonClick(); }},
        {m_BuyButton.Get(), [this] { OnBuyButtonClick(); }},
        {m_WeaponsButton.Get(), [this] { OnWeaponsButtonClick(); }},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Wiring& wiring = m_Wirings[i];
        if (buttons[i].first && !wiring.Wired) {
            wiring = {engine::Ref<UIGeneralButton>(buttons[i].first), buttons[i].first->AddClickAction(buttons[i].second),
                      true};
        }
    }
    UpdateLevelText();
    UpdateBuyStatus();
    UpdateWeaponsStatus();
}

void UIGunBuild::OnDisable()
{
    for (Wiring& wiring : m_Wirings) {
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
    button->GetObject().SetActive(ShowsWeaponsButton(guns.GetUnlockGunCount()));
    button->SetHasNew(guns.NewUnlockedId > 0);
}

void UIGunBuild::OnStartButtonClick()
{
    EventManager::Instance().Broadcast(StartRunEvent{});
}

void UIGunBuild::OnBuyButtonClick()
{
    UIBuyCrateButton* button = m_BuyButton.Get();
    SupplySaveData* supply = Supply();
    if (!button || !supply) {
        return;
    }
    bool levelUp = false;
    if (button->Buy(*supply, levelUp) == UIBuyCrateButton::BuyResult::Bought) {
        if (levelUp) {
            spdlog::info("UIGunBuild: the buy button now gives crates of level {}", supply->CurrentLevel);
        }
        UpdateBuyStatus();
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

}  // namespace Tallowgate
