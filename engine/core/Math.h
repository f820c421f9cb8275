// Maths conventions of the whole engine. World axes: x right, y up, z forward (left-handed,
// as seen by the player). Euler angles are degrees, applied z first, then x, then y, so a
// positive x angle tilts the forward axis down and a positive y angle turns it right.
#pragma once

#include <glm/glm.hpp>                   // Required for: vectors and matrices
#include <glm/gtc/constants.hpp>         // Required for: glm::pi
#include <glm/gtc/quaternion.hpp>        // Required for: glm::quat

#include <bit>                           // Required for: std::bit_cast
#include <cmath>                         // Required for: std::fmod
#include <cstdint>                       // Required for: std::uint32_t

namespace engine {

inline constexpr glm::vec3 k_Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 k_Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 k_Forward{0.0f, 0.0f, 1.0f};
// Angles beyond this many degrees are first wrapped to a turn (slower, and rare).
inline constexpr float k_LargestQuickAngle = 1.0e6f;

// Cosine and sine of an angle in degrees without a library call (components turn things
// every frame). The angle is brought to within 45 degrees of a quarter turn, which is exact
// in degrees, and two short polynomials fitted to that range (least largest error) are summed
// there: within 2e-7 of the exact values (about a float step), also past the quick range. The
// quarter picks the signs and the swap of the two without a branch, so spinners at scattered
// angles cost what spinners in step do.
struct CosSin {
    float cos;
    float sin;
};
[[nodiscard]] inline CosSin CosSinDegrees(float degrees)
{
    // One test of the bits sends zero, large angles and NaN aside: doubled (no sign), less
    // one, zero wraps round to the largest value.
    constexpr std::uint32_t k_QuickLimit = std::bit_cast<std::uint32_t>(k_LargestQuickAngle) << 1U;
    if ((std::bit_cast<std::uint32_t>(degrees) << 1U) - 1U >= k_QuickLimit - 1U) {
        if (degrees == 0.0f) {
            return {1.0f, 0.0f};  // the usual case for two of the three axes of a turn
        }
        degrees = std::fmod(degrees, 360.0f);  // also passes NaN on
    }
    // Adding 1.5 * 2^23 leaves no fraction bits: the sum is rounded to whole quarter turns,
    // and the quarter modulo 4 is in its lowest bits. A compiler allowed to reassociate float
    // sums would fold the bias away, hence the check below.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__)
#error "CosSinDegrees rounds by adding a bias; build without -ffast-math / -fassociative-math"
#endif
    constexpr float k_RoundingBias = 12582912.0f;
    const float quarterBiased = degrees * (1.0f / 90.0f) + k_RoundingBias;
    const float quarters = quarterBiased - k_RoundingBias;
    const float x = (degrees - quarters * 90.0f) * (glm::pi<float>() / 180.0f);
    const float x2 = x * x;
    // sin x = x + x^3 (s1 + s2 x^2 + s3 x^4), relative error under 4e-9 on [-pi/4, pi/4];
    // cos x = 1 - x^2/2 + x^4 (c2 + c3 x^2 + c4 x^4), error under 1e-10 there.
    const float s = x + x * x2 * (-1.6666654610e-1f + x2 * (8.3321607619e-3f + x2 * -1.9515283192e-4f));
    const float c = 1.0f - 0.5f * x2 + x2 * x2 * (4.1666646866e-2f + x2 * (-1.3887367516e-3f + x2 * 2.4438451597e-5f));
    // Quarter 0..3 of the turn: (cos, sin) = (c, s), (-s, c), (-c, -s), (s, -c).
    const std::uint32_t q = std::bit_cast<std::uint32_t>(quarterBiased);
    const std::uint32_t swap = (std::bit_cast<std::uint32_t>(c) ^ std::bit_cast<std::uint32_t>(s)) & (0U - (q & 1U));
    const std::uint32_t cosSign = ((q + 1U) & 2U) << 30U;
    const std::uint32_t sinSign = (q & 2U) << 30U;
    return {std::bit_cast<float>((std::bit_cast<std::uint32_t>(c) ^ swap) ^ cosSign),
            std::bit_cast<float>((std::bit_cast<std::uint32_t>(s) ^ swap) ^ sinSign)};
}

// Rotation of Euler angles in degrees (z, then x, then y).
[[nodiscard]] inline glm::quat EulerToQuat(const glm::vec3& eulerDegrees)
{
    // qy * (qx * qz) of half angles, each product written out: the roll and pitch first
    // (four products), then the yaw (eight), fewer than the three-way products term by term.
    const CosSin y = CosSinDegrees(eulerDegrees.y * 0.5f);
    if (eulerDegrees.x == 0.0f && eulerDegrees.z == 0.0f) {
        return glm::quat(y.cos, 0.0f, y.sin, 0.0f);  // a turn about the up axis alone, as most are
    }
    const CosSin x = CosSinDegrees(eulerDegrees.x * 0.5f);
    const CosSin z = CosSinDegrees(eulerDegrees.z * 0.5f);
    const float w = x.cos * z.cos;
    const float i = x.sin * z.cos;
    const float j = -x.sin * z.sin;
    const float k = x.cos * z.sin;
    return glm::quat(y.cos * w - y.sin * j,  // w
                     y.cos * i + y.sin * k,  // x
                     y.cos * j + y.sin * w,  // y
                     y.cos * k - y.sin * i);  // z
}

// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of EulerToQuat.
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
