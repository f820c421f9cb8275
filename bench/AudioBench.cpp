// Cost of the sound mixer on the audio thread: one device buffer (512 stereo frames, about
// 11 ms at 48 kHz) with the voices busy under the heaviest run's load (five guns at the top
// fire rate, every bullet hitting, money ticking), played through the game's own player and
// effects. Reports the time per buffer and allocs_per_frame (per buffer), which must be 0.
#include "support/FrameStats.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/World.h"
#include "game/audio/SoundEffect.h"
#include "game/audio/SoundPlayer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int k_Rate = 48000;
constexpr int k_BufferFrames = 512;
constexpr int k_Channels = 2;

void BM_MixABufferUnderTheHeaviestRun(benchmark::State& state)
{
    engine::World world;
    Tallowgate::SoundPlayer& player = Tallowgate::SoundPlayer::Of(world);
    player.OpenOffline({}, 1, k_Rate);
    engine::Mixer& mixer = *player.Output();
    std::vector<float> out(static_cast<std::size_t>(k_BufferFrames * k_Channels));
    // Each buffer: a game frame's worth of requests (the player lets one of each through a
    // frame), then the mix; the effects that sound long keep voices busy throughout.
    auto buffer = [&] {
        world.Tick(1.0f / 60.0f);
        for (const Tallowgate::SoundEffect effect :
             {Tallowgate::SoundEffect::Shot, Tallowgate::SoundEffect::Hit, Tallowgate::SoundEffect::MoneyTick,
              Tallowgate::SoundEffect::GateGood, Tallowgate::SoundEffect::PickupClip}) {
            player.Play(effect);
        }
        mixer.Mix(out.data(), k_BufferFrames, k_Channels);
        benchmark::DoNotOptimize(out.data());
    };
    bench::MeasureFrames(state, buffer, 120);
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_MixABufferUnderTheHeaviestRun);

}  // namespace
