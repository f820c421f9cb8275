#include "engine/platform/AudioDevice.h"

#include "engine/audio/Mixer.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(AudioDevice, TheDummyDriverCountsAsNoDevice)
{
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    EXPECT_EQ(engine::AudioDevice::Open(48000), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

// SDL's disk driver writes what the device is fed to a file: the whole way from a play request
// through the callback to the output, without a sound card.
TEST(AudioDevice, FeedsTheMixersOutputToTheDevice)
{
    const fs::path dir = support::MakeTempDir("tg-audio-device-");
    const fs::path file = dir / "out.raw";
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", file.c_str(), 1), 0);
    std::unique_ptr<engine::AudioDevice> device = engine::AudioDevice::Open(48000);
    ASSERT_NE(device, nullptr);
    ASSERT_GE(device->Channels(), 1);
    engine::MixerSettings settings;
    settings.SampleRate = device->SampleRate();
    engine::Mixer mixer({{std::vector<float>(static_cast<std::size_t>(device->SampleRate()), 0.25f), device->SampleRate()}},
                        settings);
    ASSERT_TRUE(mixer.Play(0));
    device->Start(mixer);
    // A tenth of a second of output at least; the disk driver paces itself like a sound card.
    const auto wanted = static_cast<std::uintmax_t>(device->SampleRate() / 10 * device->Channels()) * sizeof(float);
    std::error_code ec;
    const std::uintmax_t silentBefore = fs::file_size(file, ec);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::file_size(file, ec) < silentBefore + wanted && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    device.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples(fs::file_size(file, ec) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    fs::remove_all(dir);
    // SDL feeds the device silence while it is paused; from the first mixed frame on, every
    // channel holds the clip's level for a tenth of a second at least.
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(first, samples.end()) << "the device got only silence";
    const std::vector<float> mixed(first, samples.end());
    ASSERT_GE(mixed.size() * sizeof(float), wanted);
    for (std::size_t i = 0; i < wanted / sizeof(float); ++i) {
        ASSERT_NEAR(mixed[i], 0.25f, 1e-5f) << "sample " << i;
    }
}

}  // namespace
