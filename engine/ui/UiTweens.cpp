#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// The raw pointers are safe: a tween targeted at a component stops once the component is gone.
Tween UiTweens::Fade(TweenSystem& tweens, CanvasGroup& group, float toAlpha, float duration)
{
    CanvasGroup* target = &group;
    return tweens.Fade(
        TweenTarget::Of(group), [target] { return target->Alpha(); }, [target](float alpha) { target->SetAlpha(alpha); },
        toAlpha, duration);
}

Tween UiTweens::Fade(TweenSystem& tweens, Graphic& graphic, float toAlpha, float duration)
{
    Graphic* target = &graphic;
    return tweens.FadeColour(
        TweenTarget::Of(graphic), [target] { return target->Color(); },
        [target](const glm::vec4& colour) { target->SetColor(colour); }, toAlpha, duration);
}

}  // namespace engine::ui
