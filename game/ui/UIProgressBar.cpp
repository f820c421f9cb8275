// The bar's fill follows its progress each frame.
#include "game/ui/UIProgressBar.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Tallowgate {

void UIProgressBar::DeclareFields(engine::FieldList<UIProgressBar>& f)
{
    f.Add("m_ProgressImage", &UIProgressBar::m_ProgressImage).Add("m_Progress", &UIProgressBar::m_Progress);
}

namespace {
constexpr float k_ApproachPerSecond = 20.0f;
// Closer than this the fill takes the progress itself: the approach alone would stop a
// rounding step short of it and keep working every frame.
constexpr float k_SnapDistance = 1e-4f;
}  // namespace

void UIProgressBar::Awake()
{
    m_Progress = std::clamp(m_Progress, 0.0f, 1.0f);
    if (!m_ProgressImage) {
        spdlog::warn("UIProgressBar on \"{}\": no m_ProgressImage is set, so the bar shows nothing",
                     GetObject().Name());
    }
}

void UIProgressBar::SetProgress(float progress)
{
    m_Progress = std::clamp(progress, 0.0f, 1.0f);
}

void UIProgressBar::Update()
{
    engine::ui::Image* image = m_ProgressImage.Get();
    if (!image) {
        return;
    }
    const float fill = image->FillAmount();
    if (fill == m_Progress) {
        return;
    }
    if (m_Progress == 0.0f || std::abs(m_Progress - fill) < k_SnapDistance) {
        image->SetFillAmount(m_Progress);
        return;
    }
    const float t = std::clamp(GetWorld().DeltaTime() * k_ApproachPerSecond, 0.0f, 1.0f);
    image->SetFillAmount(fill + (m_Progress - fill) * t);
}

}  // namespace Tallowgate
