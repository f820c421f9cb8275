/*
 * Owns the mixer and the device that pulls from it, and filters play requests by frame and game
 * time. Open and OpenOffline share one latch, so whichever runs first settles whether there is a
 * device. Both build the mixer through MakeMixer, and Play stays silent while that pointer is
 * null. The setters store their value at any time and pass it on once a mixer exists.
 */
#include "game/audio/SoundPlayer.h"

#include "engine/audio/Mixer.h"
#include "engine/platform/AudioDevice.h"
#include "engine/scene/World.h"
#include "game/audio/SoundBank.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Tallowgate {

SoundPlayer::SoundPlayer(const engine::World& world) : m_World(world) {}

SoundPlayer& SoundPlayer::Of(engine::World& world)
{
    return world.Services().Get<SoundPlayer>();
}

SoundPlayer::~SoundPlayer()
{
    m_Device.reset();  // the device's thread stops pulling before the mixer goes
}

void SoundPlayer::Open(const SoundSettings& settings, std::uint32_t seed)
{
    if (m_Opened) {
        return;
    }
    // Set before the device is tried, so after a failed attempt neither Open nor OpenOffline does
    // anything more.
    m_Opened = true;
    std::unique_ptr<engine::AudioDevice> device = engine::AudioDevice::Open(k_PreferredRate);
    if (!device) {
        return;  // the device said why, in one line
    }
    // The mixer must exist, at the device's own rate, before Start is handed a reference to it.
    MakeMixer(settings, seed, device->SampleRate());
    device->Start(*m_Mixer);
    m_Device = std::move(device);
}

void SoundPlayer::OpenOffline(const SoundSettings& settings, std::uint32_t seed, int sampleRate)
{
    if (m_Opened) {
        return;
    }
    m_Opened = true;
    MakeMixer(settings, seed, sampleRate);
}

void SoundPlayer::MakeMixer(const SoundSettings& settings, std::uint32_t seed, int sampleRate)
{
    if (!m_VolumeSet) {
        m_Volume = std::clamp(settings.MasterVolume, 0.0f, 1.0f);
    }
    if (!m_MutedSet) {
        m_Muted = settings.Muted;
    }
    m_Pitch.Seed(seed);
    engine::MixerSettings mixing;
    mixing.SampleRate = sampleRate;
    m_Mixer = std::make_unique<engine::Mixer>(SoundBank::RenderAll(sampleRate), mixing);
    m_Mixer->SetMasterVolume(m_Volume);
    m_Mixer->SetMuted(m_Muted);
    spdlog::info("Sound: {} effects made at {} Hz; volume {}{}", m_Mixer->ClipCount(), sampleRate, m_Volume,
                 m_Muted ? ", muted" : "");
}

void SoundPlayer::Play(SoundEffect effect)
{
    if (!m_Mixer) {
        return;
    }
    const auto index = static_cast<std::size_t>(effect);
    const SoundEffectPlay& play = SoundBank::Play(effect);
    LastStart& last = m_LastStarts[index];
    const std::uint64_t frame = m_World.FrameCount();
    const float now = m_World.Time();
    // Started lets the very first play through although the empty record also says frame 0. With a
    // gap of 0.05, a start at 1.00 s drops a request at 1.03 and admits one at 1.06.
    if (last.Started && (frame == last.Frame || now - last.Time < play.MinGapSeconds)) {
        return;
    }
    last = {true, frame, now};
    // A spread of 0.06 gives a factor between 0.94 and 1.06.
    const float pitch = 1.0f + (play.PitchSpread > 0.0f ? m_Pitch.Range(-play.PitchSpread, play.PitchSpread) : 0.0f);
    if (m_Mixer->Play(static_cast<int>(index), play.Gain, pitch)) {
        ++m_PlayCount;
    }
}

void SoundPlayer::SetMasterVolume(float volume)
{
    m_VolumeSet = true;
    // NaN would pass through std::clamp unchanged, so a volume that is not finite becomes silence.
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_Mixer) {
        m_Mixer->SetMasterVolume(m_Volume);
    }
}

void SoundPlayer::SetMuted(bool muted)
{
    m_MutedSet = true;
    m_Muted = muted;
    if (m_Mixer) {
        m_Mixer->SetMuted(m_Muted);
    }
}

}  // namespace Tallowgate
