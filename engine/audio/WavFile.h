// Writes a clip as a 16-bit mono PCM WAV file, so a synthesised sound can be heard and looked
// at in any audio tool while it is being tuned.
#pragma once

#include "engine/audio/SoundClip.h"

#include <filesystem>

namespace engine {

class WavFile {
public:
    // False (with the reason logged, naming the file) when the file cannot be written.
    // Samples beyond full scale are clamped.
    static bool Write(const std::filesystem::path& path, const SoundClip& clip);
};

}  // namespace engine
