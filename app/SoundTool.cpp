/*
 * Renders all sound effects at one rate, then writes and measures them one by one. The first file
 * that cannot be written ends the run with 1; files written before it stay.
 */
#include "SoundTool.h"

#include "engine/audio/WavFile.h"
#include "game/audio/SoundBank.h"
#include "game/audio/SoundEffect.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace app {

namespace {

constexpr int k_ToolRate = 48000;

void PrintLevels(std::string_view name, const engine::SoundClip& clip)
{
    float peak = 0.0f;
    std::size_t peakAt = 0;
    double energy = 0.0;
    int crossings = 0;  // how bright it is: a pure tone crosses zero twice a cycle
    for (std::size_t i = 0; i < clip.Samples.size(); ++i) {
        const float sample = clip.Samples[i];
        // A strict comparison keeps the first of several equal peaks.
        if (std::abs(sample) > peak) {
            peak = std::abs(sample);
            peakAt = i;
        }
        energy += static_cast<double>(sample) * sample;
        // Zero counts as positive, so only a change to or from a negative sample is a crossing. A
        // 440 Hz tone gives about 880 a second.
        crossings += i > 0 && (clip.Samples[i - 1] < 0.0f) != (sample < 0.0f) ? 1 : 0;
    }
    const double rms = clip.Samples.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(clip.Samples.size()));
    const float seconds = clip.Seconds();
    // A string_view need not end in a null character, so its length is passed along.
    std::printf("%-14.*s %6.3f s  peak %5.3f at %5.3f s  rms %5.3f  zero crossings %6.0f/s\n",
                static_cast<int>(name.size()), name.data(), seconds, peak,
                static_cast<float>(peakAt) / static_cast<float>(clip.SampleRate), rms,
                seconds > 0.0f ? crossings / seconds : 0.0f);
}

}  // namespace

int RenderSounds(const std::filesystem::path& outDir)
{
    std::error_code ec;
    // With `ec` a failure is reported here instead of thrown; a folder that already exists is no
    // error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        spdlog::error("Sounds: cannot make the folder \"{}\": {}", outDir.string(), ec.message());
        return 1;
    }
    const std::vector<engine::SoundClip> clips = Tallowgate::SoundBank::RenderAll(k_ToolRate);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Clips and names are matched by index, so both must keep the same order.
        const std::string_view name = Tallowgate::k_SoundEffectNames[i];
        if (!engine::WavFile::Write(outDir / (std::string(name) + ".wav"), clips[i])) {
            return 1;
        }
        PrintLevels(name, clips[i]);
    }
    std::printf("%zu sounds written to %s\n", clips.size(), outDir.string().c_str());
    return 0;
}

}  // namespace app
