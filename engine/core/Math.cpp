#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>  // Required for: glm::angleAxis helpers

#include <cmath>

namespace engine {

namespace {
float Wrap360(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& rotation)
{
    // R = Ry * Rx * Rz; read x from the forward axis' height, then y and z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Column-major: m[col][row]. Forward axis image is m[2], up axis image is m[1].
    const float sinX = -m[2][1];
    const float x = std::asin(glm::clamp(sinX, -1.0f, 1.0f));
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
