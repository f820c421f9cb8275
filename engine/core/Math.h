// Maths conventions of the whole engine. World axes: x right, y up, z forward (left-handed,
// as seen by the player). Euler angles are degrees, applied z first, then x, then y, so a
// positive x angle tilts the forward axis down and a positive y angle turns it right.
#pragma once

#include <glm/glm.hpp>                   // Required for: vectors and matrices
#include <glm/gtc/quaternion.hpp>        // Required for: glm::quat

namespace engine {

inline constexpr glm::vec3 k_Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 k_Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 k_Forward{0.0f, 0.0f, 1.0f};

// Rotation of Euler angles in degrees (z, then x, then y).
[[nodiscard]] glm::quat EulerToQuat(const glm::vec3& eulerDegrees);

// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerToQuat.
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
