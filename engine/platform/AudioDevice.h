// The sound card: SDL's audio device, pulling float samples from a Mixer on SDL's audio
// thread. Opened only where a window runs; where SDL has no audio (no device, the dummy
// driver) Open logs one line and gives none, and the game plays on in silence.
#pragma once

#include <memory>

namespace engine {

class Mixer;

class AudioDevice {
public:
    // Starts SDL's audio subsystem and opens the default output, paused: mono or stereo float
    // at `preferredRate` or the rate the device wants (SDL converts to the device's format).
    [[nodiscard]] static std::unique_ptr<AudioDevice> Open(int preferredRate);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    [[nodiscard]] int SampleRate() const { return m_Rate; }
    [[nodiscard]] int Channels() const { return m_Channels; }
    // Starts pulling from `mixer`, which must outlive this device (or the next Start).
    void Start(Mixer& mixer);

private:
    AudioDevice(unsigned id, int rate, int channels) : m_Id(id), m_Rate(rate), m_Channels(channels) {}
    static void Fill(void* self, unsigned char* stream, int bytes);

    unsigned m_Id;
    int m_Rate;
    int m_Channels;
    Mixer* m_Mixer = nullptr;  // read on the audio thread; set while the device is locked
};

}  // namespace engine
