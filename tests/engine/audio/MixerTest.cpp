/*
 * Plays made-up clips through a mixer and checks the samples it writes. Clips go in as a list,
 * Play() asks for one by its place in that list, and the request is heard in the blocks mixed
 * afterwards. Constant clips turn the sum of the voices into plain arithmetic, while tones serve
 * where the shape or the loudness of the wave matters. Many checks look at the last sample of a
 * block, because fades and volume glides have ended by then.
 */
#include "engine/audio/Mixer.h"
#include "support/SignalLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int k_Rate = 48000;
// Frames per Mix() call, about 5.3 ms at this rate. A one-second clip lasts 187.5 such blocks,
// longer than any test here mixes.
constexpr int k_Block = 256;

// A clip that holds one value: what the mixer does to it shows in every output sample.
engine::SoundClip Level(float value, int samples = k_Rate)
{
    return {std::vector<float>(static_cast<std::size_t>(samples), value), k_Rate};
}

engine::SoundClip Tone(float hz, float amplitude, int samples = k_Rate)
{
    engine::SoundClip clip{std::vector<float>(static_cast<std::size_t>(samples)), k_Rate};
    for (int i = 0; i < samples; ++i) {
        clip.Samples[static_cast<std::size_t>(i)] =
            amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / k_Rate);
    }
    return clip;
}

// A clip's place in the list is the number Play(), Clip() and VoicesOf() take. Settings not named
// here, such as the ceiling, keep their defaults.
engine::Mixer MakeMixer(std::vector<engine::SoundClip> clips, int voicesPerClip = 3)
{
    engine::MixerSettings settings;
    settings.SampleRate = k_Rate;
    settings.VoicesPerClip = voicesPerClip;
    return engine::Mixer(std::move(clips), settings);
}

// Calls Mix() once per block instead of once for the whole length, since fades and glides run
// within a block. Channels are interleaved, so the buffer holds blocks * 256 * channels samples
// and each call starts where the one before ended.
std::vector<float> MixBlocks(engine::Mixer& mixer, int blocks, int channels = 1)
{
    std::vector<float> out(static_cast<std::size_t>(blocks * k_Block * channels));
    for (int b = 0; b < blocks; ++b) {
        mixer.Mix(out.data() + static_cast<std::ptrdiff_t>(b) * k_Block * channels, k_Block, channels);
    }
    return out;
}

TEST(Mixer, PlaysAQuietClipAsWrittenIntoEveryChannel)
{
    engine::Mixer mixer = MakeMixer({Tone(440.0f, 0.3f)});
    ASSERT_TRUE(mixer.Play(0));
    const std::vector<float> out = MixBlocks(mixer, 8, 2);
    const std::vector<float>& clip = mixer.Clip(0).Samples;
    // Two channels interleaved: frame f has its left sample at 2f and its right at 2f + 1. Eight
    // blocks make 2048 frames.
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        ASSERT_NEAR(out[2 * f], clip[f], 1e-6f) << "frame " << f;
        ASSERT_EQ(out[2 * f + 1], out[2 * f]) << "frame " << f;
    }
}

TEST(Mixer, TenPlaysOfOneClipAtOnceSoundAsAtMostItsVoiceLimit)
{
    engine::Mixer mixer = MakeMixer({Level(0.05f), Level(0.01f)}, 3);
    // Going over the limit is not a refusal: each of the ten calls returns true, and earlier
    // voices make room.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(mixer.Play(0));
    }
    std::vector<float> out = MixBlocks(mixer, 1);
    EXPECT_EQ(mixer.VoicesOf(0), 3);
    // The ones that gave way have faded out within the block: three voices' worth is left.
    EXPECT_EQ(mixer.ActiveVoices(), 3);
    EXPECT_NEAR(out.back(), 3 * 0.05f, 1e-5f);
    // Another clip is not held back by the first one's limit.
    ASSERT_TRUE(mixer.Play(1));
    out = MixBlocks(mixer, 1);
    EXPECT_EQ(mixer.VoicesOf(1), 1);
    // Three voices of 0.05 and one of 0.01 give 0.16.
    EXPECT_NEAR(out.back(), 3 * 0.05f + 0.01f, 1e-5f);
}

TEST(Mixer, ANewPlayOverTheLimitFadesOutTheOldestOfThatClip)
{
    engine::Mixer mixer = MakeMixer({Level(0.1f)}, 3);
    // The gains differ so that the sum tells which voice left: without the oldest it is 0.09,
    // without the newest it would be 0.06.
    for (const float gain : {0.1f, 0.2f, 0.3f, 0.4f}) {  // one block apart: their age is known
        ASSERT_TRUE(mixer.Play(0, gain));
        (void)MixBlocks(mixer, 1);
    }
    const std::vector<float> out = MixBlocks(mixer, 1);
    // The first (gain 0.1) gave way; the other three sound on.
    EXPECT_NEAR(out.back(), (0.2f + 0.3f + 0.4f) * 0.1f, 1e-5f);
}

TEST(Mixer, AVoiceStopsAtTheEndOfItsClipAtTheSpeedOfItsPitch)
{
    engine::Mixer mixer = MakeMixer({Level(0.1f, 1000)});
    // Full gain, and a pitch of 2, which reads two clip samples for each output frame.
    ASSERT_TRUE(mixer.Play(0, 1.0f, 2.0f));
    std::vector<float> out(600);
    // 490 frames use 980 of the 1000 samples, so the voice still has 10 frames to go.
    mixer.Mix(out.data(), 490, 1);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    mixer.Mix(out.data(), 20, 1);
    EXPECT_EQ(mixer.ActiveVoices(), 0);  // 1000 samples at double speed: gone after 500 frames
    // The second call wrote from the start of the buffer again, so out[15] is frame 505, five past
    // the end of the clip.
    EXPECT_EQ(out[15], 0.0f);
}

TEST(Mixer, VolumeScalesAndMuteSilencesWithoutStoppingTheVoices)
{
    engine::Mixer mixer = MakeMixer({Level(0.4f)});
    ASSERT_TRUE(mixer.Play(0));
    mixer.SetMasterVolume(0.5f);
    std::vector<float> out = MixBlocks(mixer, 2);  // the first block glides to the new volume
    EXPECT_NEAR(out.back(), 0.2f, 1e-6f);
    mixer.SetMuted(true);
    // Two blocks again: the first carries the glide to silence, the second holds it.
    out = MixBlocks(mixer, 2);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    mixer.SetMuted(false);
    mixer.SetMasterVolume(7.0f);  // clamped to full
    EXPECT_EQ(mixer.MasterVolume(), 1.0f);
    out = MixBlocks(mixer, 2);
    EXPECT_NEAR(out.back(), 0.4f, 1e-6f);
}

TEST(Mixer, MutedOrTurnedDownBeforeItsFirstBufferStartsThere)
{
    engine::Mixer mixer = MakeMixer({Level(0.4f)});
    mixer.SetMuted(true);
    ASSERT_TRUE(mixer.Play(0));
    // The peak of the whole first block is taken, not its last sample, so a glide down from full
    // volume would show up here.
    EXPECT_EQ(support::MeasureLevels(MixBlocks(mixer, 1)).Peak, 0.0f);
    engine::Mixer quiet = MakeMixer({Level(0.4f)});
    quiet.SetMasterVolume(0.25f);
    ASSERT_TRUE(quiet.Play(0));
    // 0.4 * 0.25 = 0.1, from the first sample on.
    EXPECT_NEAR(support::MeasureLevels(MixBlocks(quiet, 1)).Peak, 0.1f, 1e-6f);
}

TEST(Mixer, GlidesToANewVolumeWithoutAJump)
{
    engine::Mixer mixer = MakeMixer({Level(0.5f)});
    ASSERT_TRUE(mixer.Play(0));
    (void)MixBlocks(mixer, 1);
    // The block mixed before this is what makes the mute a change to glide to; muted before its
    // first block, the mixer would start silent.
    mixer.SetMuted(true);
    const std::vector<float> out = MixBlocks(mixer, 1);
    for (std::size_t i = 1; i < out.size(); ++i) {
        // A straight glide from 0.5 to 0 over 256 frames moves about 0.002 a sample; the rest is
        // room for rounding.
        ASSERT_LE(std::abs(out[i] - out[i - 1]), 0.5f / k_Block + 1e-6f) << "sample " << i;
    }
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(Mixer, APileUpOfLoudVoicesNeverPassesFullScaleNorFallsSilent)
{
    std::vector<engine::SoundClip> clips;
    for (int i = 0; i < 8; ++i) {
        // Eight tones from 110 to 880 Hz, each at full scale by itself, so two of them together
        // can already exceed it.
        clips.push_back(Tone(110.0f * static_cast<float>(i + 1), 1.0f));
    }
    engine::Mixer mixer = MakeMixer(std::move(clips), 4);
    std::vector<float> out;
    // 180 blocks are 46080 samples, 0.96 seconds. Each clip comes round every 8 blocks and so runs
    // into its limit of 4 voices; the pitch steps from 1.00 to 1.04 so that repeats of a clip do
    // not line up.
    for (int block = 0; block < 180; ++block) {  // about a second, a new voice every block
        (void)mixer.Play(block % 8, 1.0f, 1.0f + 0.01f * static_cast<float>(block % 5));
        const std::vector<float> next = MixBlocks(mixer, 1);
        out.insert(out.end(), next.begin(), next.end());
    }
    const support::SignalLevels levels = support::MeasureLevels(out);
    EXPECT_TRUE(levels.AllFinite);
    EXPECT_LE(levels.Peak, mixer.Settings().Ceiling);
    // The peak check alone would pass on silence; this one asks for a level that stays loud.
    EXPECT_GT(levels.Rms, 0.25f);
}

TEST(Mixer, RefusesAClipItDoesNotHave)
{
    // Two clips, so 2 is the first number past the end, and clip 1 exists but has no samples.
    engine::Mixer mixer = MakeMixer({Level(0.1f), engine::SoundClip{}});
    EXPECT_FALSE(mixer.Play(-1));
    EXPECT_FALSE(mixer.Play(2));
    EXPECT_FALSE(mixer.Play(1));  // empty
    (void)MixBlocks(mixer, 1);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(Mixer, EveryVoiceBusyStillStartsTheNewPlay)
{
    std::vector<engine::SoundClip> clips;
    // One clip more than there are voices, each allowed one voice: no clip reaches its own limit,
    // and only the shared pool runs out.
    for (int i = 0; i < engine::Mixer::k_VoiceCount + 1; ++i) {
        clips.push_back(Level(0.001f));
    }
    engine::Mixer mixer = MakeMixer(std::move(clips), 1);
    for (int i = 0; i < engine::Mixer::k_VoiceCount; ++i) {
        ASSERT_TRUE(mixer.Play(i));
    }
    (void)MixBlocks(mixer, 1);
    ASSERT_EQ(mixer.ActiveVoices(), engine::Mixer::k_VoiceCount);
    ASSERT_TRUE(mixer.Play(engine::Mixer::k_VoiceCount));
    (void)MixBlocks(mixer, 1);
    EXPECT_EQ(mixer.VoicesOf(engine::Mixer::k_VoiceCount), 1);
    EXPECT_EQ(mixer.VoicesOf(0), 0);  // the oldest gave its voice
}

}  // namespace
