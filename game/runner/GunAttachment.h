// An attachment model fitted to one of the gun's slots: its stat percentages, the muzzle it
// brings (a longer barrel moves where bullets leave the gun) and the colours it may give the
// gun. The slots show and hide it; the gun reads it.
#pragma once

#include "game/runner/GunAttachmentData.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>  // Required for: colours

namespace Tallowgate {

class GunAttachment : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<GunAttachment>& f);

    // The stat percentages of this model.
    [[nodiscard]] const GunAttachmentData& Data() const { return m_GunAttachmentData; }
    // Where bullets leave the gun while this model is fitted, or null.
    [[nodiscard]] engine::SceneObject* MuzzleTransform() const { return m_MuzzleTransform.GetLive(); }
    // Whether fitting this model recolours the gun.
    [[nodiscard]] bool ControlsColor() const { return m_ControlsColor; }
    [[nodiscard]] const glm::vec4& MainColor() const { return m_MainColor; }
    [[nodiscard]] const glm::vec4& SecondaryColor() const { return m_SecondaryColor; }

    // Shows the model: popped in from nothing over 0.15 s when animated, at once otherwise.
    void Show(bool animated);
    // Hides the model: shrunk to nothing over 0.15 s when animated, at once otherwise.
    void Hide(bool animated);

private:
    // A show or hide cuts short the one before it, so the last call decides the scale.
    void StopScaling();

    GunAttachmentData m_GunAttachmentData;
    engine::Ref<engine::SceneObject> m_MuzzleTransform;
    bool m_ControlsColor = false;
    glm::vec4 m_MainColor{1.0f};
    glm::vec4 m_SecondaryColor{1.0f};
};

}  // namespace Tallowgate
