// The workshop screen's start button and level text.
#include "game/ui/UIGunBuild.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void UIGunBuild::DeclareFields(engine::FieldList<UIGunBuild>& f)
{
    f.Add("m_StartButton", &UIGunBuild::m_StartButton).Add("m_LevelText", &UIGunBuild::m_LevelText);
}

std::string UIGunBuild::LevelTextOf(int level)
{
    return "Level " + std::to_string(level);
}

void UIGunBuild::Awake()
{
    if (!m_StartButton) {
        spdlog::warn("UIGunBuild on \"{}\": no m_StartButton is set, so no run can be started from it",
                     GetObject().Name());
    }
    if (!m_LevelText) {
        spdlog::warn("UIGunBuild on \"{}\": no m_LevelText is set, so the level is not shown", GetObject().Name());
    }
}

void UIGunBuild::OnEnable()
{
    if (UIGeneralButton* button = m_StartButton.Get(); button && !m_StartWired) {
        m_StartAction = button->AddClickAction([this] { OnStartButtonClick(); });
        m_StartWired = true;
    }
    UpdateLevelText();
}

void UIGunBuild::OnDisable()
{
    if (UIGeneralButton* button = m_StartButton.Get(); button && m_StartWired) {
        button->RemoveClickAction(m_StartAction);
    }
    m_StartWired = false;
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

void UIGunBuild::OnStartButtonClick()
{
    EventManager::Instance().Broadcast(StartRunEvent{});
}

}  // namespace Tallowgate
