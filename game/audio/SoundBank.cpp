#include "game/audio/SoundBank.h"

#include "engine/audio/Synthesizer.h"

#include <array>
#include <cstdint>

namespace Tallowgate {

namespace {

using engine::ToneLayer;
using engine::Waveform;

// Notes of the chimes and the fanfare (equal temperament, A4 = 440 Hz).
constexpr float k_C5 = 523.25f;
constexpr float k_E5 = 659.26f;
constexpr float k_G5 = 783.99f;
constexpr float k_A5 = 880.00f;
constexpr float k_CSharp6 = 1108.73f;
constexpr float k_C6 = 1046.50f;
constexpr float k_D6 = 1174.66f;
constexpr float k_E6 = 1318.51f;

// A note that rings and fades: a sine with a soft triangle an octave up for some shine.
void AddBell(std::vector<ToneLayer>& layers, float start, float seconds, float hz, float gain)
{
    layers.push_back({Waveform::Sine, start, seconds, hz, hz, gain, 0.004f, 2.2f});
    layers.push_back({Waveform::Triangle, start, seconds * 0.6f, hz * 2.0f, hz * 2.0f, gain * 0.25f, 0.002f, 3.0f});
}

engine::SoundRecipe ShotRecipe()
{
    // A crack of bright noise falling fast, on a short low thump: reads as a shot, stays small
    // enough to repeat eleven times a second without tiring the ear.
    return {{
        {Waveform::Noise, 0.0f, 0.075f, 7000.0f, 900.0f, 0.7f, 0.001f, 3.0f},
        {Waveform::Square, 0.0f, 0.06f, 190.0f, 60.0f, 0.18f, 0.001f, 2.5f},
        {Waveform::Sine, 0.0f, 0.09f, 120.0f, 45.0f, 0.3f, 0.001f, 2.0f},
    }};
}

engine::SoundRecipe HitRecipe()
{
    // A dry knock: a falling triangle blip with a tick of noise on top.
    return {{
        {Waveform::Triangle, 0.0f, 0.05f, 950.0f, 320.0f, 0.55f, 0.001f, 2.5f},
        {Waveform::Noise, 0.0f, 0.02f, 5000.0f, 2500.0f, 0.5f, 0.001f, 2.0f},
    }};
}

engine::SoundRecipe GateGoodRecipe()
{
    // Two rising notes, a fifth apart: something good happened.
    engine::SoundRecipe recipe;
    AddBell(recipe.Layers, 0.0f, 0.16f, k_G5, 0.45f);
    AddBell(recipe.Layers, 0.08f, 0.22f, k_D6, 0.45f);
    return recipe;
}

engine::SoundRecipe GateBadRecipe()
{
    // A buzzy fall of an octave with a wobble: the gate took something away.
    return {{
        {Waveform::Square, 0.0f, 0.32f, 330.0f, 150.0f, 0.24f, 0.005f, 1.2f, 9.0f, 0.03f},
        {Waveform::Saw, 0.0f, 0.32f, 311.0f, 146.0f, 0.22f, 0.005f, 1.2f, 9.0f, 0.03f},
    }};
}

engine::SoundRecipe PickupGunRecipe()
{
    // A power-up: a two-octave upward sweep, warm square under a sine with a little shimmer.
    return {{
        {Waveform::Square, 0.0f, 0.22f, 220.0f, 880.0f, 0.14f, 0.004f, 1.0f},
        {Waveform::Sine, 0.0f, 0.26f, 440.0f, 1760.0f, 0.4f, 0.004f, 1.2f, 14.0f, 0.015f},
    }};
}

engine::SoundRecipe PickupClipRecipe()
{
    // A magazine clicking home: a tick, then a short metallic clack.
    return {{
        {Waveform::Noise, 0.0f, 0.018f, 6000.0f, 4000.0f, 0.6f, 0.0005f, 2.0f},
        {Waveform::Triangle, 0.035f, 0.05f, 1500.0f, 1050.0f, 0.5f, 0.001f, 2.5f},
        {Waveform::Noise, 0.035f, 0.03f, 3500.0f, 2000.0f, 0.35f, 0.0005f, 2.5f},
    }};
}

engine::SoundRecipe MoneyTickRecipe()
{
    // A tiny high coin blip; many follow each other while a label rolls.
    return {{
        {Waveform::Sine, 0.0f, 0.035f, 2350.0f, 2500.0f, 0.5f, 0.001f, 2.5f},
        {Waveform::Triangle, 0.0f, 0.02f, 3520.0f, 3520.0f, 0.15f, 0.001f, 3.0f},
    }};
}

engine::SoundRecipe CrateBuyRecipe()
{
    // A crate set down (a soft wooden thud) with a small bell of the purchase.
    engine::SoundRecipe recipe{{
        {Waveform::Sine, 0.0f, 0.12f, 170.0f, 85.0f, 0.55f, 0.002f, 2.0f},
        {Waveform::Noise, 0.0f, 0.04f, 1200.0f, 500.0f, 0.6f, 0.001f, 2.0f},
    }};
    AddBell(recipe.Layers, 0.03f, 0.18f, k_A5, 0.35f);
    return recipe;
}

engine::SoundRecipe CrateMergeRecipe()
{
    // A quick rising major arpeggio with sparkle: two became one, and better.
    engine::SoundRecipe recipe;
    AddBell(recipe.Layers, 0.0f, 0.14f, k_A5, 0.38f);
    AddBell(recipe.Layers, 0.06f, 0.14f, k_CSharp6, 0.38f);
    AddBell(recipe.Layers, 0.12f, 0.24f, k_E6, 0.42f);
    recipe.Layers.push_back({Waveform::Noise, 0.1f, 0.2f, 9000.0f, 6000.0f, 0.12f, 0.02f, 1.5f});
    return recipe;
}

engine::SoundRecipe UnlockFanfareRecipe()
{
    // A little brass-like fanfare: C, E, G, then a held high C with vibrato.
    engine::SoundRecipe recipe;
    const std::array<float, 3> steps = {k_C5, k_E5, k_G5};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const float start = 0.13f * static_cast<float>(i);
        recipe.Layers.push_back({Waveform::Square, start, 0.16f, steps[i], steps[i], 0.12f, 0.01f, 1.0f});
        recipe.Layers.push_back({Waveform::Sine, start, 0.18f, steps[i], steps[i], 0.3f, 0.01f, 1.5f});
    }
    recipe.Layers.push_back({Waveform::Square, 0.39f, 0.75f, k_C6, k_C6, 0.12f, 0.015f, 0.6f, 5.5f, 0.006f});
    recipe.Layers.push_back({Waveform::Sine, 0.39f, 0.8f, k_C6, k_C6, 0.32f, 0.015f, 0.7f, 5.5f, 0.006f});
    recipe.Layers.push_back({Waveform::Sine, 0.39f, 0.8f, k_G5, k_G5, 0.16f, 0.015f, 0.8f});
    return recipe;
}

struct SoundBankEntry {
    engine::SoundRecipe Recipe;
    SoundEffectPlay Play;
};

// In the order of SoundEffect.
const std::array<SoundBankEntry, k_SoundEffectCount>& BankEntries()
{
    static const std::array<SoundBankEntry, k_SoundEffectCount> entries = {{
        {ShotRecipe(), {0.55f, 0.06f, 0.0f}},
        {HitRecipe(), {0.45f, 0.12f, 0.0f}},
        {GateGoodRecipe(), {0.8f, 0.02f, 0.0f}},
        {GateBadRecipe(), {0.8f, 0.02f, 0.0f}},
        {PickupGunRecipe(), {0.75f, 0.03f, 0.0f}},
        {PickupClipRecipe(), {0.7f, 0.05f, 0.0f}},
        {MoneyTickRecipe(), {0.4f, 0.04f, 0.05f}},  // at most twenty a second while a label rolls
        {CrateBuyRecipe(), {0.75f, 0.05f, 0.0f}},
        {CrateMergeRecipe(), {0.75f, 0.02f, 0.0f}},
        {UnlockFanfareRecipe(), {0.85f, 0.0f, 0.0f}},
    }};
    return entries;
}

}  // namespace

const engine::SoundRecipe& SoundBank::Recipe(SoundEffect effect)
{
    return BankEntries()[static_cast<std::size_t>(effect)].Recipe;
}

const SoundEffectPlay& SoundBank::Play(SoundEffect effect)
{
    return BankEntries()[static_cast<std::size_t>(effect)].Play;
}

std::vector<engine::SoundClip> SoundBank::RenderAll(int sampleRate)
{
    std::vector<engine::SoundClip> clips;
    clips.reserve(k_SoundEffectCount);
    for (std::size_t i = 0; i < k_SoundEffectCount; ++i) {
        // A fixed noise seed per effect: the same shot every time the game starts.
        clips.push_back(engine::Synthesizer::Render(BankEntries()[i].Recipe, sampleRate, static_cast<std::uint32_t>(i + 1)));
    }
    return clips;
}

}  // namespace Tallowgate
