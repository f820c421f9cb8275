// The base of every screen of the game (workshop screen, money panel, run result, weapons
// bag, weapon unlock, splash): a component on a child of the UI canvas that is shown and
// hidden by activating its object, so a screen's enable-time wiring runs at every Show.
#pragma once

#include "engine/scene/Component.h"

namespace Tallowgate {

class UIView : public engine::Component {
public:
    // Nothing by default; screens that need it call it themselves (the framework never does).
    virtual void Initialize() {}
    // Activates the view's object.
    virtual void Show();
    // Deactivates the view's object.
    virtual void Hide();

    // True while the view's object is active in the hierarchy.
    [[nodiscard]] bool IsShown() const;

protected:
    // Only screens derived from it exist.
    UIView() = default;
};

}  // namespace Tallowgate
