// The camera of a scene object: its object's world pose, a vertical field of view and clip
// planes set in templates, and the screen size of the world's render scene. The main camera
// is the earliest enabled one; the renderer draws through it, and the game casts rays and
// projects points with it.
#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace engine {

class SceneCamera final : public Component {
public:
    static void DeclareFields(FieldList<SceneCamera>& f);
    // Makes "SceneCamera" known to templates and clones (safe to call again).
    static void RegisterType();

    // The main camera of `world`: the earliest enabled one; null when none is enabled.
    [[nodiscard]] static SceneCamera* Main(World& world);

    void OnEnable() override;
    void OnDisable() override;

    // The camera as it is now: this object's world pose, these settings and the screen size.
    [[nodiscard]] Camera View() const;

    [[nodiscard]] float FieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }

private:
    float m_FieldOfView = 60.0f;  // vertical, degrees
    float m_NearPlane = 0.3f;
    float m_FarPlane = 1000.0f;
};

}  // namespace engine
