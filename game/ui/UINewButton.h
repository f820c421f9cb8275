// A button with a "new" badge that pulses while there is something new behind it (the
// weapons bag when a gun was unlocked).
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIGeneralButton.h"

namespace Tallowgate {

class UINewButton final : public UIGeneralButton {
public:
    static void DeclareFields(engine::FieldList<UINewButton>& f);

    // true: shows the badge pulsing between its size and 1.2 times it (a badge already
    // pulsing keeps its one pulse); false: stops the pulse where it is and hides the badge.
    void SetHasNew(bool hasNew);

private:
    engine::Ref<engine::ui::RectTransform> m_NewTag;
    engine::Tween m_Pulse;
};

}  // namespace Tallowgate
