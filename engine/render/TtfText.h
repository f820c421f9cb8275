// What the engine's text drawing shares: the one font it ships with and starting SDL2_ttf.
#pragma once

namespace engine {

// DejaVu Sans, from Debian's fonts-dejavu-core (the web build packs it at the same path).
inline constexpr const char* k_TextFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Starts SDL2_ttf once; false (logged with `who`, the part asking) when it cannot start.
[[nodiscard]] bool EnsureTtf(const char* who);

}  // namespace engine
