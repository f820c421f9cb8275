// Maths conventions of the whole engine. World axes: x right, y up, z forward (left-handed,
// as seen by the player). Euler angles are degrees, applied z first, then x, then y, so a
// positive x angle tilts the forward axis down and a positive y angle turns it right.
#pragma once

#include <glm/glm.hpp>                   // Required for: vectors and matrices
#include <glm/gtc/constants.hpp>         // Required for: glm::pi
#include <glm/gtc/quaternion.hpp>        // Required for: glm::quat

#include <cmath>                         // Required for: std::abs, std::fmod

namespace engine {

inline constexpr glm::vec3 k_Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 k_Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 k_Forward{0.0f, 0.0f, 1.0f};
// Angles beyond this many degrees are first wrapped to a turn (slower, and rare).
inline constexpr float k_LargestQuickAngle = 1.0e6f;

// Cosine and sine of an angle in degrees, within a few float steps of the library's, without
// a library call (components turn things every frame): the angle is brought to within 45
// degrees of a quarter turn, which is exact in degrees, and the series summed there.
struct CosSin {
    float cos;
    float sin;
};
[[nodiscard]] inline CosSin CosSinDegrees(float degrees)
{
    if (degrees == 0.0f) {
        return {1.0f, 0.0f};  // the usual case for two of the three axes of a turn
    }
    if (!(std::abs(degrees) < k_LargestQuickAngle)) {
        degrees = std::fmod(degrees, 360.0f);  // also passes NaN on
    }
    const int quarter = static_cast<int>(degrees * (1.0f / 90.0f) + (degrees >= 0.0f ? 0.5f : -0.5f));
    const float x = (degrees - static_cast<float>(quarter) * 90.0f) * (glm::pi<float>() / 180.0f);
    const float x2 = x * x;
    const float s = x * (1.0f - x2 * (1.0f / 6.0f - x2 * (1.0f / 120.0f - x2 * (1.0f / 5040.0f - x2 * (1.0f / 362880.0f)))));
    const float c =
        1.0f - x2 * (0.5f - x2 * (1.0f / 24.0f - x2 * (1.0f / 720.0f - x2 * (1.0f / 40320.0f - x2 * (1.0f / 3628800.0f)))));
    switch (quarter & 3) {
    case 0: return {c, s};
    case 1: return {-s, c};
    case 2: return {-c, -s};
    default: return {s, -c};
    }
}

// Rotation of Euler angles in degrees (z, then x, then y).
[[nodiscard]] inline glm::quat EulerToQuat(const glm::vec3& eulerDegrees)
{
    // qy * qx * qz (z applied first, y last) of half angles, the products written out.
    const CosSin x = CosSinDegrees(eulerDegrees.x * 0.5f);
    const CosSin y = CosSinDegrees(eulerDegrees.y * 0.5f);
    const CosSin z = CosSinDegrees(eulerDegrees.z * 0.5f);
    return glm::quat(x.cos * y.cos * z.cos + x.sin * y.sin * z.sin,  // w
                     z.cos * y.cos * x.sin + z.sin * x.cos * y.sin,  // x
                     z.cos * x.cos * y.sin - z.sin * y.cos * x.sin,  // y
                     z.sin * y.cos * x.cos - z.cos * x.sin * y.sin);  // z
}

// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerToQuat.
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
