// Where text sits in its rectangle: shared by 3-D text labels and UI texts. In content it may
// be written by name ("m_Alignment": "MiddleCenter") or by number.
#pragma once

#include "engine/scene/NamedEnumCodec.h"

#include <array>
#include <string_view>

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
inline constexpr std::array<std::string_view, 9> k_TextAnchorNames{
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// 0 = left, 1 = centre, 2 = right.
[[nodiscard]] inline int HorizontalPart(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
// 0 = top, 1 = middle, 2 = bottom.
[[nodiscard]] inline int VerticalPart(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor, k_TextAnchorNames> {};

}  // namespace engine
