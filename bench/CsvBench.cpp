// Cost of reading the balance tables: the shipped gun table as the game loads it, and the
// damaged shapes the reader must survive (a wide header, a table of short lines) at sizes
// up to the caps. Each benchmark reads the whole text once per iteration.
#include "game/data/CsvUtil.h"
#include "game/data/GameDataTables.h"
#include "game/data/GunData.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>  // Required for: keeping the warnings off standard output
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace {

using Tallowgate::GameDataTables;
using Tallowgate::GunData;

void BM_LoadShippedGunTable(benchmark::State& state)
{
    const std::string text = GameDataTables::ReadResource(TG_SOURCE_ASSETS, GameDataTables::k_GunsResource);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CsvUtil::LoadObjects<GunData>(text, true));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadShippedGunTable);

// A header of `range(0)` distinct columns.
void BM_ParseWideHeader(benchmark::State& state)
{
    std::string header;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        header.append("c").append(std::to_string(i)).append(",");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CsvUtil::ParseHeader(header));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseWideHeader)->RangeMultiplier(10)->Range(1'000, 300'000)->Complexity();

// A gun table of `range(0)` one-cell lines under a 500-column header: every line is short.
void BM_LoadShortLines(benchmark::State& state)
{
    std::string text = "Id";
    for (int i = 1; i < 500; ++i) {
        text.append(",Extra").append(std::to_string(i));
    }
    text += "\n";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text.append(std::to_string(i % 1000)).append("\n");
    }
    // The capped warnings are still formatted, but go nowhere: standard output is the record's.
    const std::shared_ptr<spdlog::logger> loud = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CsvUtil::LoadObjects<GunData>(text, true));
    }
    spdlog::set_default_logger(loud);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadShortLines)->Arg(1'000)->Arg(100'000)->Arg(1'000'000);

}  // namespace
