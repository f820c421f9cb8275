/*
 * Builds the complete WAV image in memory, header first and samples after, then hands it to the
 * stream in a single write. The Put helpers append to one shared byte vector, low byte first, so
 * the order of their calls is the file layout. Nothing touches the disk until every byte is ready.
 */
#include "engine/audio/WavFile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

namespace {

void PutU32(std::vector<char>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void PutU16(std::vector<char>& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8) & 0xFFu));
}

// The array of 5 accepts a four-letter literal with its terminating zero, which is not copied.
void PutTag(std::vector<char>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WavFile::Write(const std::filesystem::path& path, const SoundClip& clip)
{
    constexpr std::uint16_t k_Bits = 16;
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples.size() * sizeof(std::int16_t));
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the 44-byte header less 8, plus the data. 100 samples give
    // 200 data bytes and 236 here.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, 1);  // mono
    PutU32(bytes, static_cast<std::uint32_t>(clip.SampleRate));
    PutU32(bytes, static_cast<std::uint32_t>(clip.SampleRate) * (k_Bits / 8));
    PutU16(bytes, k_Bits / 8);
    PutU16(bytes, k_Bits);
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (const float sample : clip.Samples) {
        // std::clamp would let a NaN through to lround, whose result is then unspecified, so
        // non-finite samples become silence.
        const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        PutU16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        spdlog::error("WavFile: cannot write \"{}\"", path.string());
        return false;
    }
    return true;
}

}  // namespace engine
