// Fades for the UI on the tween facility: a canvas group's alpha, a graphic's colour alpha
// (images and text). The tweens belong to the component's scene object, so killing every
// tween of that object stops them too, and they end quietly if the component goes first.
#pragma once

#include "engine/tween/TweenSystem.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;

class UiTweens {
public:
    // Tweens the group's alpha to `toAlpha` over `duration` seconds (the facility's default
    // easing unless the caller sets one).
    static Tween Fade(TweenSystem& tweens, CanvasGroup& group, float toAlpha, float duration);
    // Tweens the alpha of the graphic's colour; a colour change made meanwhile is kept.
    static Tween Fade(TweenSystem& tweens, Graphic& graphic, float toAlpha, float duration);
};

}  // namespace engine::ui
