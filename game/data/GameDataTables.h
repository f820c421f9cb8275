// The four balance tables (guns, crate levels, crate unlocks, bonus rows) and every lookup
// the game makes in them. Plain data: DataManager owns one for the game, tests fill their
// own from small CSV texts.
#pragma once

#include "game/data/BonusObstacleData.h"
#include "game/data/CrateData.h"
#include "game/data/CratesUnlockData.h"
#include "game/data/CsvProblem.h"
#include "game/data/CsvUtil.h"
#include "game/data/GunData.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tallowgate {

class GameDataTables {
public:
    // Resource paths of the tables; the file is "<assets>/<path>.csv".
    static constexpr std::string_view k_GunsResource = "GameData/Guns";
    static constexpr std::string_view k_CratesResource = "GameData/Crates";
    static constexpr std::string_view k_CratesUnlockResource = "GameData/CratesUnlockConfig";
    static constexpr std::string_view k_BonusObstacleResource = "GameData/BonusObstacleConfig";

    // Each replaces its table with the rows of `csvText` (strict reading). A malformed table
    // throws CsvError, is left empty and keeps the error (LoadError); a later row with the
    // same key replaces an earlier one. `file` names the table in log lines and errors.
    void LoadGunDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr,
                      std::string_view file = {});
    void LoadCrateDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr,
                        std::string_view file = {});
    void LoadCratesUnlockDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr,
                               std::string_view file = {});
    void LoadBonusObstacleDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr,
                                std::string_view file = {});

    enum class Table { Guns, Crates, CratesUnlock, BonusObstacle };
    static constexpr Table k_AllTables[] = {Table::Guns, Table::Crates, Table::CratesUnlock, Table::BonusObstacle};

    // Loads one table from its file under `assetsDir`. A missing, unreadable or malformed
    // file leaves the table empty. Returns the problems met, each naming the file and the
    // place: the one that ended the load (EndedLoad) and the strict-mode warnings.
    std::vector<CsvProblem> LoadTable(Table table, const std::filesystem::path& assetsDir);
    // Loads the four tables, each on its own, so that a bad one leaves the others loaded.
    std::vector<CsvProblem> LoadFromFolder(const std::filesystem::path& assetsDir);
    // Empties `table` and keeps `problem` as the reason it did not load.
    void MarkFailed(Table table, CsvProblem problem);

    // The resource path of a table ("GameData/Guns").
    [[nodiscard]] static std::string_view ResourceOf(Table table);
    // The file of a table relative to the assets folder ("GameData/Guns.csv"), as problems name it.
    [[nodiscard]] static std::string FileOf(Table table);

    // The file a resource path names under `assetsDir`.
    [[nodiscard]] static std::filesystem::path ResourceFile(const std::filesystem::path& assetsDir,
                                                            std::string_view resource);
    // The bytes of a resource. Throws CsvError naming the resource's file (and the full path
    // unless it is simply missing) when it cannot be read: see CsvFile::Read.
    [[nodiscard]] static std::string ReadResource(const std::filesystem::path& assetsDir, std::string_view resource);

    // ----- Load state: what a caller checks before relying on the tables

    // True when the last load of `table` read it whole; false before any load and after a failed one.
    [[nodiscard]] bool IsLoaded(Table table) const;
    // True when all four tables are loaded.
    [[nodiscard]] bool AllLoaded() const;
    // Why the last load of `table` failed ("GameData/Guns.csv: line 3, ..." through ToString), or none.
    [[nodiscard]] const std::optional<CsvProblem>& LoadError(Table table) const;
    // The errors of every table whose last load failed, in table order; empty when none failed.
    [[nodiscard]] std::vector<CsvProblem> LoadErrors() const;

    // ----- Lookups; a key not in its table gives none.

    [[nodiscard]] std::optional<GunData> FindGunData(int id) const;
    // The gun ids in the order they first appeared in the table, each once.
    [[nodiscard]] std::vector<int> AllGunIds() const;
    // Crate levels above the number of crate templates wrap round: with 8, level 9 reads 1.
    // With no templates the level is its own key.
    [[nodiscard]] std::optional<CrateData> FindCrateData(int level, int crateTemplateCount) const;
    // Total purchases at which crate level `level` is reached. Beyond the table the counts
    // are extrapolated from its last two rows; with fewer than two rows there is nothing to
    // extrapolate from and the level is never reached (the largest 32-bit value, warned once).
    [[nodiscard]] int CrateUnlockRequireCount(int level) const;
    [[nodiscard]] std::optional<BonusObstacleData> GetBonusObstacleData(int row) const;

    // The crate-unlock rows in file order (empty, never absent, when the table did not load).
    [[nodiscard]] const std::vector<CratesUnlockData>& CratesUnlockDatas() const { return m_CratesUnlockDatas; }
    [[nodiscard]] std::size_t GunCount() const { return m_GunDatas.size(); }
    [[nodiscard]] std::size_t CrateCount() const { return m_CrateDatas.size(); }
    [[nodiscard]] std::size_t BonusRowCount() const { return m_BonusObstacleDatas.size(); }

private:
    struct TableState {
        bool Loaded = false;
        std::optional<CsvProblem> Error;
    };

    // Runs `load` as the new content of `table`, keeping the outcome in its state.
    template <typename Load>
    void LoadAs(Table table, std::string_view file, Load&& load);
    void Clear(Table table);
    [[nodiscard]] static std::size_t IndexOf(Table table) { return static_cast<std::size_t>(table); }

    std::array<TableState, std::size(k_AllTables)> m_States{};
    std::unordered_map<int, GunData> m_GunDatas;
    std::vector<int> m_GunIdOrder;  // first-appearance order of the keys of m_GunDatas
    std::unordered_map<int, CrateData> m_CrateDatas;
    std::vector<CratesUnlockData> m_CratesUnlockDatas;
    std::unordered_map<int, BonusObstacleData> m_BonusObstacleDatas;
    mutable bool m_WarnedShortUnlockTable = false;
};

}  // namespace Tallowgate
