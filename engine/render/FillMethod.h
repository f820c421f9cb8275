// How much of an image shows, by its fill amount: all of it, a part from one edge, or a sector
// swept around the centre. World-space sprites and the UI image share it; in content it may be
// written by name ("m_FillMethod": "Radial360") or by number.
#pragma once

#include "engine/scene/NamedEnumCodec.h"

#include <array>
#include <string_view>

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline constexpr std::array<std::string_view, 4> k_FillMethodNames{"None", "Horizontal", "Vertical", "Radial360"};

template <>
struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod, k_FillMethodNames> {};

}  // namespace engine
