// The badge floating over an attachment slot in the workshop, drawn in the world with a sprite
// and text labels. Empty, it shows the slot's level range ("Lv.2~5") on the normal or, while
// a dragged crate is over the slot, the highlighted sprite; fitted, it shows the level
// ("Lv.4", or "Lv.MAX" from the slot's top level on) on that level's background with the
// crate's sprite.
#pragma once

#include "game/workshop/SlotImageConfig.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>
#include <vector>

namespace Tallowgate {

class AttachmentSlotLevel final : public engine::Component {
public:
    // The three looks of the badge.
    enum class Look { Empty, Highlighted, Fitted };

    static void DeclareFields(engine::FieldList<AttachmentSlotLevel>& f);

    // The range the slot accepts; the empty look's label reads "Lv.{requires}~{max}".
    void SetUpLevelRange(int requiresLevel, int maxLevel);
    // The fitted look for `level`; level 0 (an emptied slot) shows the empty look instead.
    void ShowLevelImage(int level);
    // The empty look on the normal sprite.
    void ShowEmptyImage();
    // The empty look on the highlighted sprite: the slot is the drop target.
    void ShowEmptyImageHighlighted();

    [[nodiscard]] Look CurrentLook() const { return m_Look; }
    // What the level label and the range label read.
    [[nodiscard]] std::string LevelText() const;
    [[nodiscard]] std::string RequiresLevelText() const;
    // The sprites the badge background and the crate picture show ("" for none).
    [[nodiscard]] std::string SlotSprite() const;
    [[nodiscard]] std::string CrateSprite() const;

    // What is wrong with the badge as content: its parts and sprites.
    [[nodiscard]] std::vector<std::string> ContentProblems() const;

    // The label texts, as the badge writes them.
    [[nodiscard]] static std::string RangeText(int requiresLevel, int maxLevel);
    [[nodiscard]] static std::string FittedText(int level, int maxLevel);

private:
    void ShowEmpty(Look look, const std::string& sprite);
    void ShowGroups(bool fitted);

    engine::Ref<engine::SpriteRenderer> m_SlotImage;
    engine::Ref<engine::SpriteRenderer> m_CrateImage;
    engine::Ref<engine::TextLabel> m_LevelText;
    engine::Ref<engine::TextLabel> m_RequiresLevelText;
    engine::Ref<engine::SceneObject> m_Equipped;
    engine::Ref<engine::SceneObject> m_Requires;
    engine::AssetRef<SlotImageConfig> m_ImageConfig;

    int m_RequiresLevel = 0;
    int m_MaxLevel = 0;
    Look m_Look = Look::Empty;
};

}  // namespace Tallowgate
