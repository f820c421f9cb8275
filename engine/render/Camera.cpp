// Camera matrices and screen conversions. The projection is left-handed with GL's -1..1
// depth range, matching the world's axes, so nothing is mirrored on the way to the screen.
#include "engine/render/Camera.h"

#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::perspectiveLH_NO, glm::translate
#include <spdlog/spdlog.h>

#include <cmath>

namespace engine {

void Camera::SetPose(const glm::vec3& position, const glm::quat& rotation)
{
    m_Position = position;
    const float length = glm::length(rotation);
    // Written as a negated comparison so that a NaN length is refused as well. The position above
    // has already been taken by then; only the rotation stays as it was.
    if (!(length > 1e-6f)) {
        spdlog::warn("Camera: rotation ({}, {}, {}, {}) cannot be normalised, keeping the old one", rotation.w,
                     rotation.x, rotation.y, rotation.z);
        return;
    }
    m_Rotation = rotation / length;
}

void Camera::SetFieldOfView(float degrees)
{
    // The negated form also catches NaN. Both ends are excluded because the projection depends on
    // the tangent of half the angle, which is 0 at 0 degrees and grows without bound towards 180.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        spdlog::warn("Camera: field of view {} is outside (0, 180) degrees, keeping {}", degrees, m_FieldOfView);
        return;
    }
    m_FieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearDistance, float farDistance)
{
    if (!(nearDistance > 0.0f && farDistance > nearDistance)) {
        spdlog::warn("Camera: clip planes {} .. {} are not 0 < near < far, keeping {} .. {}", nearDistance,
                     farDistance, m_Near, m_Far);
        return;
    }
    m_Near = nearDistance;
    m_Far = farDistance;
}

void Camera::SetViewport(int width, int height)
{
    // Both sides must stay positive, since Aspect and PixelDirection divide by them.
    if (width <= 0 || height <= 0) {
        spdlog::warn("Camera: viewport {} x {} is empty, keeping {} x {}", width, height, m_Viewport.x, m_Viewport.y);
        return;
    }
    m_Viewport = {width, height};
}

float Camera::Aspect() const
{
    return static_cast<float>(m_Viewport.x) / static_cast<float>(m_Viewport.y);
}

glm::vec3 Camera::Forward() const
{
    return m_Rotation * k_Forward;
}

glm::mat4 Camera::View() const
{
    // The inverse of the pose: move the camera to the origin first, then undo its rotation. The
    // conjugate equals the inverse only for a unit quaternion, which is why SetPose normalises.
    return glm::mat4_cast(glm::conjugate(m_Rotation)) * glm::translate(glm::mat4(1.0f), -m_Position);
}

glm::mat4 Camera::Projection() const
{
    return glm::perspectiveLH_NO(glm::radians(m_FieldOfView), Aspect(), m_Near, m_Far);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world) const
{
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    // Depth is measured along the view direction, not as the straight distance to the point;
    // ScreenToWorld expects the same measure in z.
    const float depth = glm::dot(world - m_Position, Forward());
    if (std::abs(clip.w) < 1e-12f) {
        return {m_Viewport.x * 0.5f, m_Viewport.y * 0.5f, depth};  // on the camera's own plane
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to pixels and flips y. In a 540 x 960 viewport, (0.5, 0.5) lands on pixel (405,
    // 240).
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(m_Viewport.x),
            (1.0f - ndc.y) * 0.5f * static_cast<float>(m_Viewport.y), depth};
}

glm::vec3 Camera::PixelDirection(const glm::vec2& pixel) const
{
    const float halfHeight = std::tan(glm::radians(m_FieldOfView) * 0.5f);
    const float ndcX = pixel.x / static_cast<float>(m_Viewport.x) * 2.0f - 1.0f;
    const float ndcY = 1.0f - pixel.y / static_cast<float>(m_Viewport.y) * 2.0f;
    // With z at 1, multiplying by a depth gives the point at that depth. At 60 degrees and 540 x
    // 960, the top right corner (540, 0) gives about (0.325, 0.577, 1).
    return {ndcX * halfHeight * Aspect(), ndcY * halfHeight, 1.0f};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec3& screen) const
{
    return m_Position + m_Rotation * (PixelDirection(glm::vec2(screen)) * screen.z);
}

Camera::Ray Camera::ScreenToRay(const glm::vec2& pixel) const
{
    const glm::vec3 local = PixelDirection(pixel);
    // The origin uses the direction before it is normalised: its z is 1, so scaling by the near
    // distance lands exactly on the near plane, also for pixels away from the centre.
    return {m_Position + m_Rotation * (local * m_Near), glm::normalize(m_Rotation * local)};
}

}  // namespace engine
