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
    // throws CsvError and is left empty; a later row with the same key replaces an earlier one.
    void LoadGunDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr);
    void LoadCrateDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr);
    void LoadCratesUnlockDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr);
    void LoadBonusObstacleDatas(std::string_view csvText, CsvUtil::Diagnostics* diagnostics = nullptr);

    enum class Table { Guns, Crates, CratesUnlock, BonusObstacle };
    static constexpr Table k_AllTables[] = {Table::Guns, Table::Crates, Table::CratesUnlock, Table::BonusObstacle};

    // Loads one table from its file under `assetsDir`. A missing or malformed file leaves
    // the table empty. Returns the problems met, each naming the file and the place: the one
    // that ended the load (EndedLoad) and the strict-mode warnings.
    std::vector<CsvProblem> LoadTable(Table table, const std::filesystem::path& assetsDir);
    // Loads the four tables, each on its own, so that a bad one leaves the others loaded.
    std::vector<CsvProblem> LoadFromFolder(const std::filesystem::path& assetsDir);
    // The resource path of a table ("GameData/Guns").
    [[nodiscard]] static std::string_view ResourceOf(Table table);

    // The file a resource path names under `assetsDir`.
    [[nodiscard]] static std::filesystem::path ResourceFile(const std::filesystem::path& assetsDir,
                                                            std::string_view resource);
    // Reads a resource's bytes into `text`; false (and `text` empty) when it cannot be read.
    static bool ReadResource(const std::filesystem::path& assetsDir, std::string_view resource, std::string& text);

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
    std::unordered_map<int, GunData> m_GunDatas;
    std::vector<int> m_GunIdOrder;  // first-appearance order of the keys of m_GunDatas
    std::unordered_map<int, CrateData> m_CrateDatas;
    std::vector<CratesUnlockData> m_CratesUnlockDatas;
    std::unordered_map<int, BonusObstacleData> m_BonusObstacleDatas;
    mutable bool m_WarnedShortUnlockTable = false;
};

}  // namespace Tallowgate
