// The guide's ring: a pulse that grows from nothing to twice its size over 1.6 s while its
// image fades out from 0.3 s on, starting over for as long as the ring is shown. The ring
// sits over the button the player should press; the workshop screen moves and shows it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RawImage;
}  // namespace engine::ui

namespace Tallowgate {

class UIGuideWave final : public engine::Component {
public:
    static constexpr float k_PulseScale = 2.0f;
    static constexpr float k_PulseSeconds = 1.6f;
    static constexpr float k_FadeDelaySeconds = 0.3f;
    static constexpr float k_FadeSeconds = 0.8f;

    static void DeclareFields(engine::FieldList<UIGuideWave>& f);

    // Whether the pulse is running (from showing the ring until hiding it).
    [[nodiscard]] bool IsPulsing() const { return m_Sequence.IsPlaying(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] engine::ui::RawImage* Image() const;

    engine::Sequence m_Sequence;
};

}  // namespace Tallowgate
