// The splash screen shown while the game starts: a view with its art and nothing else.
#pragma once

#include "game/ui/UIView.h"

namespace Tallowgate {

class UISplashScreen final : public UIView {};

}  // namespace Tallowgate
