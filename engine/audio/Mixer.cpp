/*
 * Turns play requests from the game thread into mixed audio on the mixing thread. Play checks a
 * request and queues it; Mix drains the queue, lets the busy voices add their clips into the first
 * channel, then applies the master gain and the limiter and copies the result to the other
 * channels. Voices belong to the mixing thread alone, while volume and mute cross over as atomics.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Two octaves either way; a lower bound above zero keeps a voice moving through its clip, so it
// ends and frees itself.
constexpr float k_MinPitch = 0.25f;
constexpr float k_MaxPitch = 4.0f;

}  // namespace

Mixer::Mixer(std::vector<SoundClip> clips, MixerSettings settings)
    : m_Clips(std::move(clips)),
      m_Settings(settings),
      m_Limiter(settings.Ceiling, settings.ReleaseSeconds, settings.SampleRate)
{
    // Start divides by this rate. The limiter was built from the unclamped value above, but it
    // applies the same minimum itself.
    m_Settings.SampleRate = std::max(m_Settings.SampleRate, 1);
    // At least one voice per clip, so a new sound is let in even at the lowest setting.
    m_Settings.VoicesPerClip = std::clamp(m_Settings.VoicesPerClip, 1, k_VoiceCount);
}

// ---- Game thread ---------------------------------------------------------------------------

bool Mixer::Play(int clip, float gain, float pitch)
{
    // The mixing thread indexes m_Clips by this number without checking it again, so a bad one
    // must stop here.
    if (clip < 0 || clip >= ClipCount() || m_Clips[static_cast<std::size_t>(clip)].Samples.empty()) {
        return false;
    }
    return m_Requests.Push({clip, std::max(gain, 0.0f), std::clamp(pitch, k_MinPitch, k_MaxPitch)});
}

void Mixer::SetMasterVolume(float volume)
{
    // Relaxed order is enough because no other data is published through this value.
    m_Volume.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
}

void Mixer::SetMuted(bool muted)
{
    m_Muted.store(muted, std::memory_order_relaxed);
}

// ---- Mixing thread -------------------------------------------------------------------------

void Mixer::Mix(float* out, int frames, int channels)
{
    if (out == nullptr || frames <= 0 || channels <= 0) {
        return;
    }
    StartRequested();
    // Voices add to what is in the buffer, so it must be cleared before the first one renders.
    std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    for (Voice& voice : m_Voices) {
        if (voice.Clip >= 0) {
            RenderVoice(voice, out, frames, channels);
        }
    }
    // The master gain glides to its new value over the buffer, so a volume change never clicks.
    const float target = Muted() ? 0.0f : MasterVolume();
    const float from = m_AppliedGain < 0.0f ? target : m_AppliedGain;  // the first buffer starts at the set level
    for (int f = 0; f < frames; ++f) {
        // Counting from f + 1 makes the last frame land on the target: from 1 to 0 over four
        // frames gives 0.75, 0.5, 0.25, 0.
        const float gain = from + (target - from) * static_cast<float>(f + 1) / static_cast<float>(frames);
        float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
        // Called once per frame, not once per channel, or the limiter's release would speed up
        // with the channel count.
        const float sample = m_Limiter.Process(frame[0] * gain);
        std::fill(frame, frame + channels, sample);
    }
    m_AppliedGain = target;
}

int Mixer::ActiveVoices() const
{
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& v) { return v.Clip >= 0; }));
}

int Mixer::VoicesOf(int clip) const
{
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                          [clip](const Voice& v) { return v.Clip == clip && v.FadeLeft < 0; }));
}

void Mixer::StartRequested()
{
    PlayRequest request;
    while (m_Requests.Pop(request)) {
        Start(request);
    }
}

void Mixer::Start(const PlayRequest& request)
{
    // VoicesOf leaves out fading voices. With a limit of 4, the fifth start sets the oldest fading
    // and the count is 4 again, though five sound until the fade ends.
    if (VoicesOf(request.Clip) >= m_Settings.VoicesPerClip) {
        if (Voice* oldest = OldestOf(request.Clip)) {
            oldest->FadeLeft = k_FadeFrames;
        }
    }
    const SoundClip& clip = m_Clips[static_cast<std::size_t>(request.Clip)];
    Voice& voice = VoiceToUse();
    voice.Clip = request.Clip;
    voice.Position = 0.0;
    // Clip samples advanced per output frame: a 24000 Hz clip at pitch 1.5 in a 48000 Hz mix moves
    // 0.75 samples each frame.
    voice.Step = static_cast<double>(request.Pitch) * clip.SampleRate / m_Settings.SampleRate;
    voice.Gain = request.Gain;
    voice.Serial = m_NextSerial++;
    voice.FadeLeft = -1;
}

Mixer::Voice* Mixer::OldestOf(int clip)
{
    Voice* oldest = nullptr;
    for (Voice& voice : m_Voices) {
        if (voice.Clip == clip && voice.FadeLeft < 0 && (oldest == nullptr || voice.Serial < oldest->Serial)) {
            oldest = &voice;
        }
    }
    return oldest;
}

// A free voice; else the oldest already fading out; else the oldest of all.
Mixer::Voice& Mixer::VoiceToUse()
{
    Voice* fading = nullptr;
    Voice* oldest = &m_Voices[0];
    for (Voice& voice : m_Voices) {
        if (voice.Clip < 0) {
            return voice;
        }
        if (voice.FadeLeft >= 0 && (fading == nullptr || voice.Serial < fading->Serial)) {
            fading = &voice;
        }
        if (voice.Serial < oldest->Serial) {
            oldest = &voice;
        }
    }
    return fading != nullptr ? *fading : *oldest;
}

void Mixer::RenderVoice(Voice& voice, float* out, int frames, int channels) const
{
    const std::vector<float>& samples = m_Clips[static_cast<std::size_t>(voice.Clip)].Samples;
    const auto length = static_cast<double>(samples.size());
    for (int f = 0; f < frames; ++f) {
        // Zero means a finished fade, while -1 means none was asked for, so the two must stay
        // distinct.
        if (voice.Position >= length || voice.FadeLeft == 0) {
            voice.Clip = -1;
            return;
        }
        const auto index = static_cast<std::size_t>(voice.Position);
        const auto frac = static_cast<float>(voice.Position - static_cast<double>(index));
        // The last sample blends towards silence instead of reading past the end.
        const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
        float gain = voice.Gain;
        if (voice.FadeLeft > 0) {
            // Runs from 96/96 down to 1/96; the frame after that finds zero left and frees the
            // voice.
            gain *= static_cast<float>(voice.FadeLeft) / static_cast<float>(k_FadeFrames);
            --voice.FadeLeft;
        }
        out[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels)] +=
            gain * (samples[index] + (next - samples[index]) * frac);
        voice.Position += voice.Step;
    }
}

}  // namespace engine
