// The camera's maths: a pose (position and rotation in the world's left-handed axes, looking
// along its local +z), a vertical field of view, clip planes and a viewport in pixels, and
// the conversions between the world and the screen (pixels, y down from the top like SDL).
#pragma once

#include <glm/glm.hpp>                // Required for: vectors and matrices
#include <glm/ext/quaternion_float.hpp>  // Required for: glm::quat

namespace engine {

class Camera {
public:
    // A ray from the camera into the world; the direction has unit length.
    struct Ray {
        glm::vec3 Origin{0.0f};
        glm::vec3 Direction{0.0f, 0.0f, 1.0f};

        // The point `distance` along the ray.
        [[nodiscard]] glm::vec3 At(float distance) const { return Origin + Direction * distance; }
    };

    // Places the camera; the rotation is normalised.
    void SetPose(const glm::vec3& position, const glm::quat& rotation);
    // The vertical field of view in degrees, inside (0, 180); other values are refused.
    void SetFieldOfView(float degrees);
    // Near and far clip distances, 0 < near < far; other values are refused.
    void SetClipPlanes(float nearDistance, float farDistance);
    // The viewport size in pixels (the window's drawable size); the aspect follows from it.
    void SetViewport(int width, int height);

    [[nodiscard]] const glm::vec3& Position() const { return m_Position; }
    [[nodiscard]] const glm::quat& Rotation() const { return m_Rotation; }
    [[nodiscard]] float FieldOfView() const { return m_FieldOfView; }
    [[nodiscard]] float NearPlane() const { return m_Near; }
    [[nodiscard]] float FarPlane() const { return m_Far; }
    [[nodiscard]] glm::ivec2 Viewport() const { return m_Viewport; }
    // Width over height of the viewport.
    [[nodiscard]] float Aspect() const;
    // The direction the camera looks in.
    [[nodiscard]] glm::vec3 Forward() const;

    // World to camera space (camera at the origin looking along +z, y up).
    [[nodiscard]] glm::mat4 View() const;
    // Camera space to GL clip space.
    [[nodiscard]] glm::mat4 Projection() const;
    [[nodiscard]] glm::mat4 ViewProjection() const { return Projection() * View(); }

    // The pixel a world point lands on (x from the left, y from the top) and, in z, its
    // distance in front of the camera; z <= 0 means the point is behind it.
    [[nodiscard]] glm::vec3 WorldToScreen(const glm::vec3& world) const;
    // The world point at pixel (x, y) and distance z in front of the camera (the inverse
    // of WorldToScreen).
    [[nodiscard]] glm::vec3 ScreenToWorld(const glm::vec3& screen) const;
    // The ray through a pixel, starting on the near plane.
    [[nodiscard]] Ray ScreenToRay(const glm::vec2& pixel) const;

private:
    // The camera-space direction through a pixel, scaled to unit depth.
    [[nodiscard]] glm::vec3 PixelDirection(const glm::vec2& pixel) const;

    glm::vec3 m_Position{0.0f};
    glm::quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    glm::ivec2 m_Viewport{540, 960};
};

}  // namespace engine
