// `tallowgate --render-sounds DIR`: renders every sound effect to DIR/<Effect>.wav (48 kHz,
// mono) and prints one line per effect with its length, peak and RMS level, so the sounds can
// be heard and compared while they are tuned. Needs no display and no sound card.
#pragma once

#include <filesystem>

namespace app {

// Returns the exit code: 0 when every file was written.
int RenderSounds(const std::filesystem::path& outDir);

}  // namespace app
