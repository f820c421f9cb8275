/*
 * Plays a Mixer's output through SDL, which asks for samples by callback on its own thread. Open
 * negotiates the format and returns a paused device; Start hands over the mixer and unpauses it.
 * From then on Fill turns each request's byte count into frames and lets the mixer write them.
 */
#include "engine/platform/AudioDevice.h"

#include "engine/audio/Mixer.h"

#include <SDL.h>  // Required for: SDL_OpenAudioDevice and the audio callback
#include <spdlog/spdlog.h>

#include <cstring>
#include <string_view>

namespace engine {

namespace {

// Small buffers keep a shot close to its muzzle flash: 512 frames is about 11 ms at 48 kHz.
constexpr Uint16 k_BufferFrames = 512;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int preferredRate)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("Sound: no audio ({}); the game plays silent", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::string_view(driver) == "dummy") {
        spdlog::info("Sound: the dummy audio driver has no output; the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = preferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = k_BufferFrames;
    wanted.callback = &AudioDevice::Fill;
    // SDL calls back only once the device is unpaused (Start), when the object is complete.
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice(0, preferredRate, 2));
    // The callback gets this address back as `self`, so the object has to exist before the device
    // opens; its id, rate and channels are filled in afterwards.
    wanted.userdata = device.get();
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        spdlog::info("Sound: no audio device opens ({}); the game plays silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->m_Id = id;
    // Rate and channel count may differ from the request, as the flags allow; the sample format
    // may not, so Fill can rely on floats.
    device->m_Rate = got.freq;
    device->m_Channels = got.channels;
    spdlog::info("Sound: {} Hz, {} channel{} through \"{}\"", got.freq, got.channels, got.channels == 1 ? "" : "s",
                 driver != nullptr ? driver : "?");
    return device;
}

AudioDevice::~AudioDevice()
{
    // Closing first ends the callbacks, so Fill cannot run on a destroyed object.
    SDL_CloseAudioDevice(m_Id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(Mixer& mixer)
{
    // The lock keeps Fill from running during the swap, which matters when Start is called again
    // on a playing device.
    SDL_LockAudioDevice(m_Id);
    m_Mixer = &mixer;
    SDL_UnlockAudioDevice(m_Id);
    SDL_PauseAudioDevice(m_Id, 0);
}

void AudioDevice::Fill(void* self, unsigned char* stream, int bytes)
{
    auto& device = *static_cast<AudioDevice*>(self);
    // A frame is one sample per channel: 4096 bytes of stereo are 1024 floats, so 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / device.m_Channels;
    if (device.m_Mixer == nullptr) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    device.m_Mixer->Mix(reinterpret_cast<float*>(stream), frames, device.m_Channels);
}

}  // namespace engine
