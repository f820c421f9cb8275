// The main of every benchmark binary. Worlds get the engine's systems, as in the game; standard
// output carries the benchmark record alone, so that `--benchmark_format=json` on it parses as
// JSON: the engine's log lines (a window opening, a warning) go to standard error.
#include "engine/EngineSystems.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

int main(int argc, char** argv)
{
    spdlog::set_default_logger(spdlog::stderr_color_mt("bench"));
    engine::UseEngineSystems();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
