// What each of the game's sounds is made of and how it is played: the synthesis recipe, its
// loudness, how much its pitch varies from play to play, and how close together it may start.
// Everything is made at start-up from these recipes; nothing recorded ships with the game.
#pragma once

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipe.h"
#include "game/audio/SoundEffect.h"

#include <vector>

namespace Tallowgate {

struct SoundEffectPlay {
    float Gain = 0.6f;
    float PitchSpread = 0.0f;    // each play is up to this fraction higher or lower
    float MinGapSeconds = 0.0f;  // of game time between two starts; the rest are dropped
};

class SoundBank {
public:
    [[nodiscard]] static const engine::SoundRecipe& Recipe(SoundEffect effect);
    [[nodiscard]] static const SoundEffectPlay& Play(SoundEffect effect);
    // One clip per effect at `sampleRate`, in the order of SoundEffect (clip i is effect i).
    [[nodiscard]] static std::vector<engine::SoundClip> RenderAll(int sampleRate);
};

}  // namespace Tallowgate
