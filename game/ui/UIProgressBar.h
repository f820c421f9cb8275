// A bar whose image fills towards the progress set on it: smoothly for any value, at once
// when the progress drops to zero (a new round starts empty, it does not drain).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Tallowgate {

class UIProgressBar final : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<UIProgressBar>& f);

    // The progress the bar moves to, 0 to 1 (other values are clamped).
    [[nodiscard]] float Progress() const { return m_Progress; }
    void SetProgress(float progress);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Image> m_ProgressImage;
    float m_Progress = 0.0f;
};

}  // namespace Tallowgate
