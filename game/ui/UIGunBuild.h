// The workshop screen over the turntable: the level about to be played ("Level 3") at the top
// and the start button at the bottom, which begins the run (StartRunEvent). The money panel is
// a view of its own that the game flow shows beside this one. Each showing wires the start
// button afresh and reads the level from the player's progress.
#pragma once

#include "game/ui/UIGeneralButton.h"
#include "game/ui/UIView.h"

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string>

namespace Tallowgate {

class UIGunBuild final : public UIView {
public:
    static void DeclareFields(engine::FieldList<UIGunBuild>& f);

    // The level text for game level `level`: "Level 3".
    [[nodiscard]] static std::string LevelTextOf(int level);

    // Shows the current game level on the level text.
    void UpdateLevelText();
    // The start button: asks the game flow to start the run.
    void OnStartButtonClick();

    [[nodiscard]] UIGeneralButton* StartButton() const { return m_StartButton.Get(); }
    [[nodiscard]] engine::ui::Text* LevelText() const { return m_LevelText.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<UIGeneralButton> m_StartButton;
    engine::Ref<engine::ui::Text> m_LevelText;

    std::size_t m_StartAction = 0;
    bool m_StartWired = false;
};

}  // namespace Tallowgate
