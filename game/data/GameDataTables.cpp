/*
 * Fills four in-memory tables from CSV text, remembers how the last load of each one ended, and
 * answers lookups by key. The loaders that take text all run through LoadAs, which empties the
 * table, stores the new rows and, on a CsvError, keeps the problem and throws it on. LoadTable
 * sits above them: it reads the file, catches that error and returns it in a list, so
 * LoadFromFolder can go on to the next table. Lookups do not check the load state; a table that
 * failed simply looks empty to them.
 */
#include "game/data/GameDataTables.h"

#include "game/data/CsvFile.h"

#include <spdlog/spdlog.h>  // Required for: the short-table warning

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace Tallowgate {

namespace {

// Hands back a copy of the row, so a result stays usable after the table is cleared or loaded
// again.
template <typename Map>
auto FindIn(const Map& map, int key) -> std::optional<typename Map::mapped_type>
{
    const auto it = map.find(key);
    if (it == map.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Loading

template <typename Load>
void GameDataTables::LoadAs(Table table, std::string_view file, Load&& load)
{
    TableState& state = m_States[IndexOf(table)];
    // The old state and rows go before `load` runs, so a failed reload cannot leave rows of the
    // previous content behind. Loaded turns true only once `load` has returned.
    state = {};
    Clear(table);
    try {
        load();
        state.Loaded = true;
    } catch (const CsvError& error) {
        // The caught error is const, so the file name is filled in on a copy. The bare throw below
        // passes on the original exception, not this copy.
        CsvProblem problem = error.Problem();
        if (problem.File.empty()) {
            problem.File = std::string(file);
        }
        MarkFailed(table, std::move(problem));
        throw;
    }
}

// Empties the containers only; the entry in m_States is left to the caller, which LoadAs and
// MarkFailed each set themselves.
void GameDataTables::Clear(Table table)
{
    switch (table) {
    case Table::Guns:
        m_GunDatas.clear();
        // Has to be emptied together with the map, since the order list must hold exactly the
        // map's keys.
        m_GunIdOrder.clear();
        break;
    case Table::Crates:
        m_CrateDatas.clear();
        break;
    case Table::CratesUnlock:
        m_CratesUnlockDatas.clear();
        // New content may be short again, so the warning in CrateUnlockRequireCount is allowed
        // once more after each reload.
        m_WarnedShortUnlockTable = false;
        break;
    case Table::BonusObstacle:
        m_BonusObstacleDatas.clear();
        break;
    }
}

void GameDataTables::MarkFailed(Table table, CsvProblem problem)
{
    Clear(table);
    // Tells this problem apart from the plain warnings that LoadTable returns in the same list.
    problem.EndedLoad = true;
    m_States[IndexOf(table)] = {.Loaded = false, .Error = std::move(problem)};
}

void GameDataTables::LoadGunDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics, std::string_view file)
{
    LoadAs(Table::Guns, file, [&] {
        // The whole text is parsed before the loop starts, so a malformed row throws before any
        // gun is stored.
        for (GunData& gun : CsvUtil::LoadObjects<GunData>(csvText, true, diagnostics, file)) {
            const int id = gun.Id;
            // `second` is true only for a new key. Ids 1, 2, 1 give the order 1, 2, while the map
            // holds the later row for 1.
            if (m_GunDatas.insert_or_assign(id, std::move(gun)).second) {
                m_GunIdOrder.push_back(id);
            }
        }
    });
}

void GameDataTables::LoadCrateDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics, std::string_view file)
{
    LoadAs(Table::Crates, file, [&] {
        for (CrateData& crate : CsvUtil::LoadObjects<CrateData>(csvText, true, diagnostics, file)) {
            const int level = crate.Level;
            m_CrateDatas.insert_or_assign(level, std::move(crate));
        }
    });
}

void GameDataTables::LoadCratesUnlockDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics,
                                           std::string_view file)
{
    LoadAs(Table::CratesUnlock, file, [&] {
        // Kept as a list, not a map: the position is the level, with element 0 for level 1. Row
        // order in the file therefore matters, and repeated rows are not merged.
        m_CratesUnlockDatas = CsvUtil::LoadObjects<CratesUnlockData>(csvText, true, diagnostics, file);
    });
}

void GameDataTables::LoadBonusObstacleDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics,
                                            std::string_view file)
{
    LoadAs(Table::BonusObstacle, file, [&] {
        for (const BonusObstacleData& row : CsvUtil::LoadObjects<BonusObstacleData>(csvText, true, diagnostics, file)) {
            m_BonusObstacleDatas.insert_or_assign(row.Row, row);
        }
    });
}

std::string_view GameDataTables::ResourceOf(Table table)
{
    switch (table) {
    case Table::Guns:
        return k_GunsResource;
    case Table::Crates:
        return k_CratesResource;
    case Table::CratesUnlock:
        return k_CratesUnlockResource;
    case Table::BonusObstacle:
        // Leaves the switch for the return below it, so that every path through the function
        // returns a value.
        break;
    }
    return k_BonusObstacleResource;
}

std::string GameDataTables::FileOf(Table table)
{
    return std::string(ResourceOf(table)) + ".csv";
}

std::vector<CsvProblem> GameDataTables::LoadTable(Table table, const std::filesystem::path& assetsDir)
{
    const std::string file = FileOf(table);
    std::vector<CsvProblem> problems;
    CsvUtil::Diagnostics diagnostics;
    try {
        // Reading can fail before LoadAs has cleared anything. The MarkFailed in the catch is then
        // what removes the rows of an earlier load.
        const std::string text = ReadResource(assetsDir, ResourceOf(table));
        switch (table) {
        case Table::Guns:
            LoadGunDatas(text, &diagnostics, file);
            break;
        case Table::Crates:
            LoadCrateDatas(text, &diagnostics, file);
            break;
        case Table::CratesUnlock:
            LoadCratesUnlockDatas(text, &diagnostics, file);
            break;
        case Table::BonusObstacle:
            LoadBonusObstacleDatas(text, &diagnostics, file);
            break;
        }
    } catch (const CsvError& error) {
        // A file that cannot be read fails the same way as one that does not parse.
        MarkFailed(table, error.Problem());
        // MarkFailed has just stored the error, so the optional holds a value, now with EndedLoad
        // set.
        problems.push_back(*LoadError(table));
    }
    // Warnings collected before a failure are still reported, after the error that ended the load.
    for (CsvProblem& warning : diagnostics.Warnings) {
        warning.File = file;
        problems.push_back(std::move(warning));
    }
    return problems;
}

std::vector<CsvProblem> GameDataTables::LoadFromFolder(const std::filesystem::path& assetsDir)
{
    std::vector<CsvProblem> problems;
    for (Table table : k_AllTables) {
        std::vector<CsvProblem> found = LoadTable(table, assetsDir);
        problems.insert(problems.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return problems;
}

std::filesystem::path GameDataTables::ResourceFile(const std::filesystem::path& assetsDir, std::string_view resource)
{
    return assetsDir / std::filesystem::path(std::string(resource) + ".csv");
}

std::string GameDataTables::ReadResource(const std::filesystem::path& assetsDir, std::string_view resource)
{
    try {
        return CsvFile::Read(ResourceFile(assetsDir, resource));
    } catch (CsvError& error) {
        error.SetFile(std::string(resource) + ".csv");
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// Load state

bool GameDataTables::IsLoaded(Table table) const
{
    return m_States[IndexOf(table)].Loaded;
}

bool GameDataTables::AllLoaded() const
{
    return std::all_of(m_States.begin(), m_States.end(), [](const TableState& state) { return state.Loaded; });
}

// The reference shows the live state: the next load of the same table changes what it refers to.
// Copy the problem to keep it.
const std::optional<CsvProblem>& GameDataTables::LoadError(Table table) const
{
    return m_States[IndexOf(table)].Error;
}

std::vector<CsvProblem> GameDataTables::LoadErrors() const
{
    std::vector<CsvProblem> errors;
    for (const TableState& state : m_States) {
        if (state.Error) {
            errors.push_back(*state.Error);
        }
    }
    return errors;
}

// ---------------------------------------------------------------------------------------
// Lookups

std::optional<GunData> GameDataTables::FindGunData(int id) const
{
    return FindIn(m_GunDatas, id);
}

std::vector<int> GameDataTables::AllGunIds() const
{
    return m_GunIdOrder;
}

std::optional<CrateData> GameDataTables::FindCrateData(int level, int crateTemplateCount) const
{
    // Remainder with the sign of level - 1 (truncating), taken wide so that no level overflows.
    const std::int64_t n = crateTemplateCount;
    // With 8 templates, level 8 gives 7 % 8 + 1 = 8 and level 17 gives 16 % 8 + 1 = 1. Level 0
    // gives -1 % 8 + 1 = 0. The key lies between 2 - n and n, or is the level itself, so the cast
    // back to int below loses nothing.
    const std::int64_t key = n <= 0 ? level : (static_cast<std::int64_t>(level) - 1) % n + 1;
    return FindIn(m_CrateDatas, static_cast<int>(key));
}

int GameDataTables::CrateUnlockRequireCount(int level) const
{
    const auto n = static_cast<std::int64_t>(m_CratesUnlockDatas.size());
    // Levels of 0 or below have no row of their own; they count as the first level.
    const std::int64_t index = std::max<std::int64_t>(static_cast<std::int64_t>(level) - 1, 0);
    if (index < n) {
        return m_CratesUnlockDatas[static_cast<std::size_t>(index)].RequireCount;
    }
    // With one row, level 1 has been answered above and only higher levels get here; with no rows,
    // every level does.
    if (n < 2) {
        if (!m_WarnedShortUnlockTable) {
            m_WarnedShortUnlockTable = true;
            spdlog::warn("DataManager: the crate-unlock table has {} row(s); levels past its end need two rows "
                         "to extrapolate from and are never reached",
                         n);
        }
        return std::numeric_limits<std::int32_t>::max();
    }
    // The step is previous minus last: with rising counts the counts past the end fall, so
    // every purchase past the end of the table raises the crate level by one.
    const std::int64_t last = m_CratesUnlockDatas[static_cast<std::size_t>(n - 1)].RequireCount;
    const std::int64_t previous = m_CratesUnlockDatas[static_cast<std::size_t>(n - 2)].RequireCount;
    // At most 2^31 steps of at most 2^32 each: the product fits 64 bits, the clamp does the rest.
    const std::int64_t count = last + (index + 1 - n) * (previous - last);
    // With last rows 10 and 16 in a table of two, level 3 gives 16 + 1 * (10 - 16) = 10, level 4
    // gives 4 and level 5 gives -2. Negative counts are returned as they are; the clamp only keeps
    // the result within 32 bits.
    return static_cast<int>(std::clamp<std::int64_t>(count, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

std::optional<BonusObstacleData> GameDataTables::GetBonusObstacleData(int row) const
{
    return FindIn(m_BonusObstacleDatas, row);
}

}  // namespace Tallowgate
