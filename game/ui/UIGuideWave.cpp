// The guide ring's endless pulse.
#include "game/ui/UIGuideWave.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/Transform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTweens.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

namespace {
constexpr int k_Endless = -1;
}  // namespace

void UIGuideWave::DeclareFields(engine::FieldList<UIGuideWave>&) {}

void UIGuideWave::Awake()
{
    if (Image() == nullptr) {
        spdlog::warn("UIGuideWave on \"{}\": the object has no RawImage, so the ring grows without fading",
                     GetObject().Name());
    }
}

engine::ui::RawImage* UIGuideWave::Image() const
{
    return GetObject().GetComponent<engine::ui::RawImage>();
}

void UIGuideWave::OnEnable()
{
    m_Sequence.Kill();
    engine::Transform& transform = GetTransform();
    // A hide can stop the pulse part way, so size and color go back to their start values before
    // the tweens are built.
    transform.SetLocalScale(glm::vec3(0.0f));
    engine::ui::RawImage* image = Image();
    if (image != nullptr) {
        image->SetColor(glm::vec4(1.0f));
    }
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    m_Sequence = tweens.CreateSequence(engine::TweenTarget::Of(*this));
    m_Sequence.Append(tweens.Scale(transform, k_PulseScale, k_PulseSeconds));
    // Without an image the sequence holds the growth alone and still loops.
    if (image != nullptr) {
        // Inserted at a fixed time, the fade runs beside the growth instead of after it: from 0.3
        // s to 1.1 s, which leaves the ring fully transparent for the last 0.5 s of each 1.6 s
        // round.
        m_Sequence.Insert(k_FadeDelaySeconds, engine::ui::UiTweens::Fade(tweens, *image, 0.0f, k_FadeSeconds));
    }
    m_Sequence.SetLoops(k_Endless, engine::LoopType::Restart);
}

void UIGuideWave::OnDisable()
{
    m_Sequence.Kill();
    m_Sequence = {};
}

}  // namespace Tallowgate
