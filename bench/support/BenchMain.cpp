// The benchmarks' entry point: worlds get the engine's systems, as in the game, then Google
// Benchmark runs the suite (its JSON record stays alone on standard output).
#include "engine/EngineSystems.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    engine::UseEngineSystems();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
