// The game's sound: a service of the world (world.Services().Get<SoundPlayer>()) that the
// moments of play ask for an effect by name. It starts silent and free: until Open finds an
// audio device (only where a window runs) Play returns at once, nothing is synthesised and no
// thread runs, so headless runs, tests and benchmarks pay nothing for it.
//
// Each effect starts at most once a frame (five guns firing together are one shot, not five
// stacked copies) and no closer than its minimum gap; its pitch varies a little from play to
// play, from a random source seeded with the game's seed and apart from the world's, so sound
// never changes how a seeded game plays.
#pragma once

#include "engine/core/Random.h"
#include "game/audio/SoundEffect.h"
#include "game/audio/SoundSettings.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class AudioDevice;
class Mixer;
class World;
}  // namespace engine

namespace Tallowgate {

class SoundPlayer {
public:
    // The rate the effects are made at unless the device asks for another.
    static constexpr int k_PreferredRate = 48000;

    explicit SoundPlayer(const engine::World& world);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // The world's player (made silent on first use).
    [[nodiscard]] static SoundPlayer& Of(engine::World& world);

    // Opens the audio device, makes the effects at its rate and starts playing, with the start
    // values of `settings` (unless a setter has run before); without a device it logs one line
    // and stays silent. Safe to repeat: only the first call opens.
    void Open(const SoundSettings& settings, std::uint32_t seed);
    // The same without a device: the effects and the mixer at `sampleRate`, mixed only when the
    // caller pulls samples from Output() (tools that write the sound to a file, tests).
    void OpenOffline(const SoundSettings& settings, std::uint32_t seed, int sampleRate);
    [[nodiscard]] bool IsOpen() const { return m_Mixer != nullptr; }
    [[nodiscard]] bool HasDevice() const { return m_Device != nullptr; }

    // Starts `effect`; does nothing while the player is silent.
    void Play(SoundEffect effect);
    // How many plays reached the mixer since Open (after the once-a-frame and gap rules).
    [[nodiscard]] std::uint64_t PlayCount() const { return m_PlayCount; }

    // The player-facing controls; they may be set before Open and keep their value.
    void SetMasterVolume(float volume);  // 0..1, clamped
    void SetMuted(bool muted);
    [[nodiscard]] float MasterVolume() const { return m_Volume; }
    [[nodiscard]] bool Muted() const { return m_Muted; }

    // The mixer, once open (what the device pulls from; offline, the caller pulls).
    [[nodiscard]] engine::Mixer* Output() { return m_Mixer.get(); }

private:
    struct LastStart {
        bool Started = false;
        std::uint64_t Frame = 0;
        float Time = 0.0f;
    };

    void MakeMixer(const SoundSettings& settings, std::uint32_t seed, int sampleRate);

    const engine::World& m_World;
    std::unique_ptr<engine::Mixer> m_Mixer;
    std::unique_ptr<engine::AudioDevice> m_Device;  // after the mixer: closed before it goes
    engine::Random m_Pitch;
    std::array<LastStart, k_SoundEffectCount> m_LastStarts{};
    std::uint64_t m_PlayCount = 0;
    bool m_Opened = false;
    // A setter ran before Open: its value stands, the settings file's start value gives way.
    bool m_VolumeSet = false;
    bool m_MutedSet = false;
    float m_Volume = SoundSettings::k_DefaultMasterVolume;
    bool m_Muted = false;
};

}  // namespace Tallowgate
