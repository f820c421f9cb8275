// Scene cameras: registration with the render scene and the camera they describe.
#include "engine/render/SceneCamera.h"

#include "engine/render/RenderScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Ties a scene object's camera settings to its world's render scene. Enabling appends the camera
// to the scene's list and disabling erases it, so a main camera switched off and on again goes
// behind the others still enabled. The view is put together on demand from the scene's viewport,
// the fields and the object's pose.
void SceneCamera::DeclareFields(FieldList<SceneCamera>& f)
{
    f.Add("m_FieldOfView", &SceneCamera::m_FieldOfView)
        .Add("m_NearPlane", &SceneCamera::m_NearPlane)
        .Add("m_FarPlane", &SceneCamera::m_FarPlane);
}

void SceneCamera::RegisterType()
{
    ComponentRegistry::Instance().Register<SceneCamera>("SceneCamera");
}

SceneCamera* SceneCamera::Main(World& world)
{
    return RenderScene::Of(world).MainCamera();
}

void SceneCamera::OnEnable()
{
    RenderScene::Of(GetWorld()).AddCamera(*this);
}

void SceneCamera::OnDisable()
{
    RenderScene::Of(GetWorld()).RemoveCamera(*this);
}

Camera SceneCamera::View() const
{
    // Built anew on each call, so a kept result does not follow later moves or resizes.
    Camera camera;
    const glm::ivec2 viewport = RenderScene::Of(GetWorld()).Viewport();
    camera.SetViewport(viewport.x, viewport.y);
    camera.SetFieldOfView(m_FieldOfView);
    camera.SetClipPlanes(m_NearPlane, m_FarPlane);
    const Transform& transform = GetTransform();
    camera.SetPose(transform.Position(), transform.Rotation());
    return camera;
}

}  // namespace engine
