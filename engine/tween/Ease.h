// Easing curves of the tween facility: how a tween's progress through its time becomes
// progress through its values. Every curve starts at exactly 0 and ends at exactly 1, so a
// tween lands on its end values however it was eased.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,  // overshoots the end a little, then settles: pop-in of crates, screens and badges
    InOutBack,
};

// The easing a tween gets when it sets none (a setting of the tween facility, see
// TweenSystem::SetDefaultEase). Out-quad: quick at first and settling gently, the feel of
// a thrown or sliding thing; it never overshoots, so an un-eased fade cannot pass alpha 1
// and an un-eased jump cannot dip below its landing point, and it ends at rest, so chained
// sequence steps meet without a jolt.
inline constexpr Ease k_DefaultEase = Ease::OutQuad;

// Eased progress for time progress t; t is clamped to 0..1 and the ends map exactly to 0 and 1.
// Back curves leave 0..1 between the ends.
[[nodiscard]] float EaseValue(Ease ease, float t);

}  // namespace engine
