// Mixes the game's sounds into the output buffer: a fixed set of voices, at most a few of the
// same clip at once (a new one fades out the oldest of that clip), master volume and mute,
// and a limiter at the end so no pile-up passes full scale.
//
// Two threads meet here. The game thread calls Play, SetMasterVolume and SetMuted; the
// mixing thread (the audio device's callback) calls Mix. Play only pushes a request into a
// lock-free ring; Mix takes the requests at the start of each buffer. Mix never allocates,
// locks or waits. The clips are fixed at construction and only read afterwards.
#pragma once

#include "engine/audio/Limiter.h"
#include "engine/audio/PlayQueue.h"
#include "engine/audio/SoundClip.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {

struct MixerSettings {
    int SampleRate = 48000;      // the rate of the output
    int VoicesPerClip = 4;       // how many of one clip may sound together
    float Ceiling = 0.9f;        // the limiter's ceiling, below full scale
    float ReleaseSeconds = 0.2f; // how fast the limiter lets go after a burst
};

class Mixer {
public:
    // Voices in all; more than the per-clip limit times a few clips ever need at once.
    static constexpr int k_VoiceCount = 24;
    // A voice that gives way fades over this many output frames (about 2 ms) instead of
    // stopping on a click.
    static constexpr int k_FadeFrames = 96;

    Mixer(std::vector<SoundClip> clips, MixerSettings settings);

    // --- game thread ---
    // Asks for clip `clip` at `gain` and `pitch` (playback speed); it starts with the next
    // mixed buffer. False for an unknown clip or when too many requests wait.
    bool Play(int clip, float gain = 1.0f, float pitch = 1.0f);
    void SetMasterVolume(float volume);  // 0..1, clamped
    void SetMuted(bool muted);
    [[nodiscard]] float MasterVolume() const { return m_Volume.load(std::memory_order_relaxed); }
    [[nodiscard]] bool Muted() const { return m_Muted.load(std::memory_order_relaxed); }
    [[nodiscard]] int ClipCount() const { return static_cast<int>(m_Clips.size()); }
    [[nodiscard]] const SoundClip& Clip(int index) const { return m_Clips[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const MixerSettings& Settings() const { return m_Settings; }

    // --- mixing thread ---
    // Fills `frames` frames of `channels` interleaved float channels (the same mono mix in each).
    void Mix(float* out, int frames, int channels);
    // Voices sounding now, and those of one clip not yet fading out (read on the mixing thread,
    // or anywhere while no device pulls from this mixer).
    [[nodiscard]] int ActiveVoices() const;
    [[nodiscard]] int VoicesOf(int clip) const;

private:
    struct Voice {
        int Clip = -1;  // -1: free
        double Position = 0.0;
        double Step = 1.0;
        float Gain = 1.0f;
        std::uint64_t Serial = 0;  // start order: the oldest gives way first
        int FadeLeft = -1;         // frames until silent; -1: not fading
    };

    void StartRequested();
    void Start(const PlayRequest& request);
    [[nodiscard]] Voice* OldestOf(int clip);
    [[nodiscard]] Voice& VoiceToUse();
    void RenderVoice(Voice& voice, float* out, int frames, int channels) const;

    std::vector<SoundClip> m_Clips;
    MixerSettings m_Settings;
    PlayQueue m_Requests;
    std::atomic<float> m_Volume{1.0f};
    std::atomic<bool> m_Muted{false};

    // Mixing thread only.
    std::array<Voice, k_VoiceCount> m_Voices{};
    std::uint64_t m_NextSerial = 1;
    float m_AppliedGain = -1.0f;  // the master gain reached at the end of the last buffer; <0: none yet
    Limiter m_Limiter;
};

}  // namespace engine
