#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha)
{
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace engine::ui
