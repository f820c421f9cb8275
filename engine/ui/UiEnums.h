// The named choices of UI fields (image type, fill method; text alignment is the renderer's
// TextAnchor). In content they may be written by name ("m_FillMethod": "Radial360") or by
// number.
#pragma once

#include "engine/render/FillMethod.h"
#include "engine/render/TextAnchor.h"
#include "engine/scene/NamedEnumCodec.h"

#include <array>
#include <string_view>

namespace engine::ui {

// How an image covers its rectangle: the whole sprite stretched, or its borders kept at their
// size and the middle stretched (rounded panels and buttons).
enum class ImageType { Simple, Sliced };
inline constexpr std::array<std::string_view, 2> k_ImageTypeNames{"Simple", "Sliced"};

// The fill methods are the renderer's, shared with world-space sprites.
using engine::FillMethod;

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::ImageType> : NamedEnumCodec<ui::ImageType, ui::k_ImageTypeNames> {};

}  // namespace engine
