// Renders a SoundRecipe into a SoundClip: oscillators, filtered noise, exponential pitch
// sweeps and attack/decay envelopes. Runs at start-up, never while mixing; pure and
// deterministic (the noise is seeded), so tests render the same clip every time.
#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipe.h"

#include <cstdint>

namespace engine {

class Synthesizer {
public:
    // The clip lasts until its last layer ends; layers that overlap add up.
    [[nodiscard]] static SoundClip Render(const SoundRecipe& recipe, int sampleRate, std::uint32_t noiseSeed = 1);
};

}  // namespace engine
