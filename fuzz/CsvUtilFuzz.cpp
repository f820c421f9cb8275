// Feeds arbitrary bytes to the CSV reader and the balance tables: the reader must either
// return records or raise its one error, never crash, overflow or produce a non-finite stat.
#include "game/data/CsvUtil.h"
#include "game/data/GameDataTables.h"

#include <spdlog/spdlog.h>  // Required for: silencing the strict-mode warnings

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

using Tallowgate::CsvError;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Every cell is a piece of its line, so the cells together are never longer than it.
void CheckCells(std::string_view text)
{
    Tallowgate::CsvLineReader reader(text);
    std::string_view line;
    while (reader.ReadLine(line)) {
        Require(line.find_first_of("\r\n") == std::string_view::npos);
        std::size_t total = 0;
        for (const std::string& cell : CsvUtil::EnumerateCsvLine(line)) {
            Require(line.find(cell) != std::string_view::npos);
            total += cell.size();
            // A cell that reads as a number reads back the same from its own decimal text.
            try {
                const std::int32_t value = CsvUtil::ParseInt32(cell);
                Require(CsvUtil::ParseInt32(std::to_string(value)) == value);
            } catch (const CsvError&) {
            }
            try {
                Require(std::isfinite(CsvUtil::ParseFloat(cell)));
            } catch (const CsvError&) {
            }
        }
        Require(total <= line.size());
    }
}

template <typename Load>
void TryLoad(Load load)
{
    try {
        load();
    } catch (const CsvError& error) {
        Require(!error.Problem().Message.empty());
    }
}

void CheckTables(std::string_view text)
{
    Tallowgate::GameDataTables tables;
    TryLoad([&] { tables.LoadGunDatas(text); });
    TryLoad([&] { tables.LoadCrateDatas(text); });
    TryLoad([&] { tables.LoadCratesUnlockDatas(text); });
    TryLoad([&] { tables.LoadBonusObstacleDatas(text); });
    Require(tables.AllGunIds().size() == tables.GunCount());
    for (int level : {std::numeric_limits<int>::min(), -1, 0, 1, 2, 9, 1000, std::numeric_limits<int>::max()}) {
        (void)tables.CrateUnlockRequireCount(level);
        (void)tables.FindCrateData(level, 8);
        (void)tables.FindCrateData(level, 0);
        (void)tables.GetBonusObstacleData(level);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_Quiet = [] {
        spdlog::set_level(spdlog::level::off);  // the strict warnings still format, unseen
        return true;
    }();
    (void)s_Quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckCells(text);
    CheckTables(text);
    return 0;
}
