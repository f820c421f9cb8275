// The named choices of UI fields (image type, fill method, text alignment). In content they
// may be written by name ("m_FillMethod": "Radial360") or by number.
#pragma once

#include "engine/scene/FieldList.h"

#include <array>
#include <span>
#include <string_view>

namespace engine::ui {

// How an image covers its rectangle: the whole sprite stretched, or its borders kept at their
// size and the middle stretched (rounded panels and buttons).
enum class ImageType { Simple, Sliced };
inline constexpr std::array<std::string_view, 2> k_ImageTypeNames{"Simple", "Sliced"};

// How much of an image shows, by the fill amount: all of it, a part from one edge, or a
// sector swept around the centre.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
inline constexpr std::array<std::string_view, 4> k_FillMethodNames{"None", "Horizontal", "Vertical", "Radial360"};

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

namespace detail {
// Reads an enumeration written as one of `names` or as its number; anything else is an error
// naming the choices.
void LoadNamedEnum(const Json& j, int& value, std::span<const std::string_view> names, LoadContext& ctx);
}  // namespace detail

}  // namespace engine::ui

namespace engine {

template <typename E, const auto& Names>
struct NamedEnumCodec {
    static void Load(const Json& j, E& value, LoadContext& ctx)
    {
        int index = static_cast<int>(value);
        ui::detail::LoadNamedEnum(j, index, Names, ctx);
        value = static_cast<E>(index);
    }
    static void Clone(const E& s, E& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<ui::ImageType> : NamedEnumCodec<ui::ImageType, ui::k_ImageTypeNames> {};
template <>
struct FieldCodec<ui::FillMethod> : NamedEnumCodec<ui::FillMethod, ui::k_FillMethodNames> {};
template <>
struct FieldCodec<ui::TextAnchor> : NamedEnumCodec<ui::TextAnchor, ui::k_TextAnchorNames> {};

}  // namespace engine
