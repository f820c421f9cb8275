// How a synthesised sound is made: layers of tones or noise, each with its own place in time,
// pitch sweep and envelope, summed into one clip. The game describes its effects this way, so
// no recorded sample ships with it.
#pragma once

#include <vector>

namespace engine {

enum class Waveform {
    Sine,
    Triangle,
    Square,  // band-limited, so high sweeps do not alias into hiss
    Saw,     // band-limited
    Noise,   // white noise through a low-pass whose cutoff follows the layer's pitch
};

struct ToneLayer {
    Waveform Wave = Waveform::Sine;
    float StartSeconds = 0.0f;  // where the layer starts in the clip
    float Seconds = 0.1f;       // how long it sounds
    float StartHz = 440.0f;     // the pitch (for noise, the cutoff) at the start...
    float EndHz = 440.0f;       // ...sweeping exponentially to this at the end
    float Gain = 0.5f;          // peak amplitude of the layer
    float AttackSeconds = 0.003f;
    // Shape of the fall after the attack: 1 falls in a straight line, higher falls faster
    // at first (a plucked or struck sound), below 1 holds before it fades.
    float DecayCurve = 2.0f;
    float VibratoHz = 0.0f;     // pitch wobble rate; 0: none
    float VibratoDepth = 0.0f;  // wobble depth as a fraction of the pitch
};

struct SoundRecipe {
    std::vector<ToneLayer> Layers;
};

}  // namespace engine
