// The pulsing "new" badge.
#include "game/ui/UINewButton.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

void UINewButton::DeclareFields(engine::FieldList<UINewButton>& f)
{
    f.Add("m_NewTag", &UINewButton::m_NewTag);
}

namespace {
constexpr float k_PulseScale = 1.2f;
constexpr float k_PulseSeconds = 0.4f;
}  // namespace

void UINewButton::SetHasNew(bool hasNew)
{
    engine::ui::RectTransform* tag = m_NewTag.Get();
    if (!tag) {
        spdlog::warn("UINewButton on \"{}\": no m_NewTag is set, so nothing new can be shown", GetObject().Name());
        return;
    }
    engine::SceneObject& badge = tag->GetObject();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    if (!hasNew) {
        tweens.Kill(engine::TweenTarget::Of(badge), false);
        badge.SetActive(false);
        return;
    }
    badge.SetActive(true);
    // Telling a pulsing badge again that there is something new must not start a second
    // endless pulse on top of the first.
    if (m_Pulse.IsPlaying()) {
        return;
    }
    badge.GetTransform().SetLocalScale(glm::vec3(1.0f));
    m_Pulse = tweens.Scale(badge.GetTransform(), k_PulseScale, k_PulseSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Tallowgate
