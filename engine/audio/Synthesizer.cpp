/*
 * Turns a recipe of tone and noise layers into one mono clip. Render sizes a silent buffer to the
 * latest layer end, then RenderLayer adds each layer into it, sample by sample, as waveform times
 * envelope times gain. One noise source serves the whole recipe, so the samples of a noise layer
 * depend on the seed and on the noise layers before it.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float k_TwoPi = 2.0f * std::numbers::pi_v<float>;
// Each layer fades in and out over at least this long, so no layer starts or ends on a click.
constexpr float k_MinEdgeSeconds = 0.001f;

// The step correction of a band-limited edge (polyBLEP) at phase t for a phase step dt.
float EdgeCorrection(float t, float dt)
{
    // Just after the jump the correction climbs from -1 to 0. At phase 0 it lifts a saw from -1 to
    // 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the jump it climbs from 0 to 1, pulling the saw's top down to 0, so both sides
    // meet.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A small xorshift generator: the same noise on every platform for the same seed.
class NoiseSource {
public:
    // Xorshift can't leave a state of zero, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : m_State(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<float>(m_State) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_State;
};

float Envelope(const ToneLayer& layer, float t)
{
    const float attack = std::max(layer.AttackSeconds, k_MinEdgeSeconds);
    if (t < attack) {
        return t / attack;
    }
    const float fall = std::max(layer.Seconds - attack, k_MinEdgeSeconds);
    // The share of the fall still to go; halfway down it is 0.5, which a decay curve of 2 turns
    // into 0.25.
    const float left = std::clamp(1.0f - (t - attack) / fall, 0.0f, 1.0f);
    return std::pow(left, std::max(layer.DecayCurve, 0.05f));
}

float PitchAt(const ToneLayer& layer, float t)
{
    const float u = layer.Seconds > 0.0f ? std::clamp(t / layer.Seconds, 0.0f, 1.0f) : 0.0f;
    // The 1 Hz floor keeps the ratio below finite and positive.
    const float start = std::max(layer.StartHz, 1.0f);
    const float end = std::max(layer.EndHz, 1.0f);
    // Equal times give equal ratios, so a sweep from 200 to 800 Hz passes 400 Hz halfway.
    float hz = start * std::pow(end / start, u);
    if (layer.VibratoHz > 0.0f) {
        hz *= 1.0f + layer.VibratoDepth * std::sin(k_TwoPi * layer.VibratoHz * t);
    }
    return hz;
}

void RenderLayer(const ToneLayer& layer, int sampleRate, NoiseSource& noise, std::vector<float>& out)
{
    const auto rate = static_cast<float>(sampleRate);
    const auto first = static_cast<std::size_t>(std::max(layer.StartSeconds, 0.0f) * rate);
    const auto count = static_cast<std::size_t>(std::max(layer.Seconds, 0.0f) * rate);
    float phase = 0.0f;
    float lowPassed = 0.0f;
    // Start, length and clip size are each cut to whole samples on their own, so the second test
    // guards the end of the buffer.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = PitchAt(layer, t);
        // Half a cycle per sample is the highest pitch the rate can hold, and it keeps the two
        // edge regions of EdgeCorrection from overlapping.
        const float dt = std::min(hz / rate, 0.5f);
        float value = 0.0f;
        switch (layer.Wave) {
        case Waveform::Sine: value = std::sin(k_TwoPi * phase); break;
        case Waveform::Triangle: value = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
        case Waveform::Saw: value = 2.0f * phase - 1.0f - EdgeCorrection(phase, dt); break;
        case Waveform::Square:
            // A square jumps twice a cycle: up at phase 0 and down at 0.5, hence the second
            // correction, shifted by half a cycle and subtracted.
            value = (phase < 0.5f ? 1.0f : -1.0f) + EdgeCorrection(phase, dt) -
                    EdgeCorrection(std::fmod(phase + 0.5f, 1.0f), dt);
            break;
        case Waveform::Noise: {
            // One-pole low-pass: the higher the cutoff, the nearer this factor is to 1 and the
            // closer the output follows the raw noise.
            const float a = 1.0f - std::exp(-k_TwoPi * hz / rate);
            lowPassed += a * (noise.Next() - lowPassed);
            value = lowPassed;
            break;
        }
        }
        phase += dt;
        phase -= std::floor(phase);
        // The release edge: the envelope reaches zero at the end of the layer, never cut.
        const float tail = std::min(1.0f, (static_cast<float>(count - i)) / (k_MinEdgeSeconds * rate));
        out[first + i] += layer.Gain * Envelope(layer, t) * tail * value;
    }
}

}  // namespace

SoundClip Synthesizer::Render(const SoundRecipe& recipe, int sampleRate, std::uint32_t noiseSeed)
{
    SoundClip clip;
    clip.SampleRate = sampleRate;
    // The clip goes back without samples, and Mixer::Play refuses such a clip.
    if (sampleRate <= 0) {
        return clip;
    }
    float end = 0.0f;
    for (const ToneLayer& layer : recipe.Layers) {
        end = std::max(end, std::max(layer.StartSeconds, 0.0f) + std::max(layer.Seconds, 0.0f));
    }
    clip.Samples.assign(static_cast<std::size_t>(end * static_cast<float>(sampleRate)), 0.0f);
    NoiseSource noise(noiseSeed);
    for (const ToneLayer& layer : recipe.Layers) {
        RenderLayer(layer, sampleRate, noise, clip.Samples);
    }
    return clip;
}

}  // namespace engine
