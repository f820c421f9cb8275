/*
 * Reads the four CSV tables of an assets folder and gathers the problems found in one list instead
 * of stopping at the first. Each table becomes rows paired with their file lines and is checked by
 * itself; guns and crates are then compared with the configuration assets where those exist. The
 * checks append to one vector owned by CheckFolder, so the list follows the order in which they
 * run. A table that cannot be read adds its own problem and yields no rows, which leaves the later
 * row checks nothing to go through.
 */
#include "game/data/GameDataCheck.h"

#include "game/core/Constant.h"
#include "game/data/CratesConfig.h"
#include "game/data/GameDataTables.h"
#include "game/data/GunsConfig.h"
#include "game/data/SpriteLookup.h"

#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"

#include <algorithm>
#include <charconv>  // Required for: locale-free number text
#include <map>
#include <string>

namespace Tallowgate {

namespace {

// Limits the run applies to a gun's stats: gates keep the fire rate within 0 to 125 and
// the range within 6 to 40, so base and maximum values outside them could never be shown.
constexpr float k_MaxFireRate = 125.0f;
constexpr float k_MinRange = 6.0f;
constexpr float k_MaxRange = 40.0f;
// The income factor is rounded to a whole number (halves to even) before it multiplies.
constexpr float k_MinIncome = 0.5f;

// Rows and Lines run in parallel: Lines[i] is the file line of Rows[i], so the checks use one
// index for both. Loaded tells a table that was read but holds no rows from one that failed, since
// Rows is empty in both cases.
template <typename T>
struct Table {
    std::string File;
    std::vector<T> Rows;
    std::vector<int> Lines;  // file line of each row
    bool Loaded = false;
};

// Keeps a reference to the caller's vector, which must outlive it. Several reports may write to
// the same vector: ReadTable makes its own over the list that CheckFolder passes in.
class Report {
public:
    explicit Report(std::vector<CsvProblem>& problems) : m_Problems(problems) {}

    void Add(const std::string& file, int line, const std::string& column, std::string message)
    {
        m_Problems.push_back({.File = file, .Line = line, .Column = column, .Message = std::move(message)});
    }

private:
    std::vector<CsvProblem>& m_Problems;
};

// The shortest text that reads back as `value`, with a decimal point whatever the locale.
std::string Number(float value)
{
    // The shortest form of a float fits well within 32 characters: 0.5 gives "0.5" and 40 gives
    // "40". to_chars writes no terminating zero, so the string is built up to the end pointer it
    // returns.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Every declared column must be in the header: a missing one would leave that member at 0.
template <typename T>
void CheckHeader(std::string_view text, const std::string& file, Report& report)
{
    CsvLineReader reader(text);
    std::string_view header;
    if (!reader.ReadLine(header)) {
        return;  // the load reports the empty table
    }
    const CsvUtil::ColumnMap map = CsvUtil::ParseHeader(header);
    for (const auto& column : CsvColumns<T>::Of().All()) {
        const bool present = std::any_of(map.begin(), map.end(), [&](const CsvUtil::ColumnEntry& entry) {
            return CsvColumns<T>::EqualsIgnoreCase(entry.Name, column.Name);
        });
        if (!present) {
            report.Add(file, 1, "", "expected a column named " + column.Name);
        }
    }
}

// Turns a CsvError into an entry in the list, so that one bad table does not keep the others from
// being checked. On failure the returned table still carries its file name, but has no rows and
// Loaded stays false.
template <typename T>
Table<T> ReadTable(const std::filesystem::path& assetsDir, std::string_view resource,
                   std::vector<CsvProblem>& problems)
{
    Report report(problems);
    Table<T> table;
    table.File = std::string(resource) + ".csv";
    std::string text;
    try {
        text = GameDataTables::ReadResource(assetsDir, resource);
    } catch (const CsvError& error) {
        // Without text there is neither a header nor a row to look at, so this one entry is all
        // the table gets.
        problems.push_back(error.Problem());
        return table;
    }
    // Runs before the load, so missing columns are listed ahead of the load's own problems, and
    // are listed even when the load then throws.
    CheckHeader<T>(text, table.File, report);
    CsvUtil::Diagnostics diagnostics;
    try {
        // If this throws, the assignment never happens and Rows, Lines and Loaded keep their
        // initial state together. The diagnostics are declared outside the try block so that
        // warnings can still be collected after a failure.
        table.Rows = CsvUtil::LoadObjects<T>(text, true, &diagnostics, table.File);
        table.Lines = diagnostics.RecordLines;
        table.Loaded = true;
    } catch (const CsvError& error) {
        CsvProblem problem = error.Problem();
        // The file name is set here and on the warnings below so that they carry the same name as
        // the entries the checks add for this table.
        problem.File = table.File;
        problems.push_back(std::move(problem));
    }
    for (CsvProblem& warning : diagnostics.Warnings) {
        warning.File = table.File;
        problems.push_back(std::move(warning));
    }
    return table;
}

// Keys must be unique and run 1, 2, 3, … without gaps: gun unlocks walk the ids in order,
// crate levels and bonus rows are looked up one by one from 1.
template <typename T>
void CheckKeys(const Table<T>& table, int T::*key, const std::string& column, const std::string& what,
               Report& report)
{
    // Maps each key to the line where it first appears. The map is sorted, so its last entry holds
    // the largest key.
    std::map<int, int> firstLine;
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        const int value = table.Rows[i].*key;
        // A key below 1 stays out of the map, so it is reported once here and plays no part in the
        // search for duplicates or gaps.
        if (value < 1) {
            report.Add(table.File, table.Lines[i], column,
                       "expected a " + what + " of 1 or more, found " + std::to_string(value));
            continue;
        }
        const auto [it, added] = firstLine.emplace(value, table.Lines[i]);
        if (!added) {
            report.Add(table.File, table.Lines[i], column,
                       "expected each " + what + " once: " + std::to_string(value) + " is already on line " +
                           std::to_string(it->second) + " (this row would replace it)");
        }
    }
    // Keys 1, 2, 5 make the largest 5, and the loop reports 3 and 4 as missing. It stops short of
    // the largest, which is in the map by definition. With no valid key the largest is 0 and the
    // loop does not run.
    const int largest = firstLine.empty() ? 0 : firstLine.rbegin()->first;
    for (int value = 1; value < largest; ++value) {
        if (firstLine.count(value) == 0) {
            report.Add(table.File, 0, column,
                       "expected every " + what + " from 1 to " + std::to_string(largest) + ": " +
                           std::to_string(value) + " is missing");
        }
    }
}

// Both bounds are allowed: with limits 6 and 40 a value of 6 passes, while 5.5 is reported as
// "expected a range from 6 to 40, found 5.5".
void CheckRange(const Table<GunData>& table, std::size_t i, const std::string& column, float value, float low,
                float high, const std::string& what, Report& report)
{
    if (value < low || value > high) {
        report.Add(table.File, table.Lines[i], column,
                   "expected " + what + " from " + Number(low) + " to " + Number(high) + ", found " + Number(value));
    }
}

// A maximum equal to its base passes; only a smaller one is reported. The entry goes to the
// maximum's column and quotes the base.
void CheckNotBelow(const Table<GunData>& table, std::size_t i, const std::string& column, float value,
                   const std::string& baseColumn, float base, Report& report)
{
    if (value < base) {
        report.Add(table.File, table.Lines[i], column,
                   "expected at least " + baseColumn + " (" + Number(base) + "), found " + Number(value));
    }
}

// ---------------------------------------------------------------------------------------
// The tables

void CheckGuns(const Table<GunData>& table, Report& report)
{
    // Loaded is tested so that a table that failed to load, whose problem is already listed, is
    // not also reported as having no guns.
    if (table.Loaded && table.Rows.empty()) {
        report.Add(table.File, 0, "", "expected at least one gun");
    }
    CheckKeys(table, &GunData::Id, "Id", "gun id", report);
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        const GunData& gun = table.Rows[i];
        if (gun.Name.empty()) {
            report.Add(table.File, table.Lines[i], "Name", "expected the name of the gun's template");
        }
        if (gun.BaseDamage < 1.0f) {
            // Gates never take the damage below 1 either; a weaker bullet would look broken.
            report.Add(table.File, table.Lines[i], "BaseDamage",
                       "expected a damage of 1 or more, found " + Number(gun.BaseDamage));
        }
        CheckNotBelow(table, i, "MaxBaseDamage", gun.MaxBaseDamage, "BaseDamage", gun.BaseDamage, report);
        CheckRange(table, i, "BaseFireRate", gun.BaseFireRate, 0.0f, k_MaxFireRate, "a fire rate", report);
        CheckRange(table, i, "MaxBaseFireRate", gun.MaxBaseFireRate, 0.0f, k_MaxFireRate, "a fire rate", report);
        // This test is separate from the range test, so one value can earn two entries: a maximum
        // of -1 with a base of 5 lies outside 0 to 125 and also below its base.
        CheckNotBelow(table, i, "MaxBaseFireRate", gun.MaxBaseFireRate, "BaseFireRate", gun.BaseFireRate, report);
        CheckRange(table, i, "BaseRange", gun.BaseRange, k_MinRange, k_MaxRange, "a range", report);
        CheckRange(table, i, "MaxBaseRange", gun.MaxBaseRange, k_MinRange, k_MaxRange, "a range", report);
        CheckNotBelow(table, i, "MaxBaseRange", gun.MaxBaseRange, "BaseRange", gun.BaseRange, report);
        if (gun.Income < k_MinIncome) {
            report.Add(table.File, table.Lines[i], "Income",
                       "expected an income of at least 0.5 (it is rounded to a whole number), found " +
                           Number(gun.Income));
        }
    }
}

// Rows without a name are reported here, and CheckCrateNames passes over them later, so an empty
// name yields one entry rather than several.
void CheckCrates(const Table<CrateData>& table, Report& report)
{
    if (table.Loaded && table.Rows.empty()) {
        report.Add(table.File, 0, "", "expected at least one crate level");
    }
    CheckKeys(table, &CrateData::Level, "Level", "crate level", report);
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        if (table.Rows[i].Name.empty()) {
            report.Add(table.File, table.Lines[i], "Name", "expected the name of the crate's template");
        }
    }
}

// Does not use CheckKeys because the order of the rows matters here. Levels 1, 3, 2 would satisfy
// CheckKeys, but here the second and third rows are reported.
void CheckCratesUnlock(const Table<CratesUnlockData>& table, Report& report)
{
    if (table.Loaded && table.Rows.size() < 2) {
        report.Add(table.File, 0, "",
                   "expected at least two rows (the levels past the table are extrapolated from its last two)");
    }
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        const CratesUnlockData& row = table.Rows[i];
        const int level = static_cast<int>(i) + 1;
        if (row.Level != level) {
            report.Add(table.File, table.Lines[i], "Level",
                       "expected " + std::to_string(level) + " (a row's position gives its crate level), found " +
                           std::to_string(row.Level));
        }
        // The first row has no row before it to compare with, so it only needs a count that is not
        // negative; 0 is accepted.
        if (i == 0 && row.RequireCount < 0) {
            report.Add(table.File, table.Lines[i], "RequireCount",
                       "expected a purchase count of 0 or more, found " + std::to_string(row.RequireCount));
        }
        // Each count is compared with the row directly before it, and an equal count is reported
        // too. Counts 0, 10, 5, 7 give one entry, for the 5, because 7 is again more than its
        // predecessor.
        if (i > 0 && row.RequireCount <= table.Rows[i - 1].RequireCount) {
            // Counts are totals over the whole game and at most one level is gained per purchase.
            report.Add(table.File, table.Lines[i], "RequireCount",
                       "expected more than the row before (" + std::to_string(table.Rows[i - 1].RequireCount) +
                           "), found " + std::to_string(row.RequireCount));
        }
    }
}

void CheckBonusRows(const Table<BonusObstacleData>& table, Report& report)
{
    if (table.Loaded && table.Rows.empty()) {
        report.Add(table.File, 0, "", "expected at least one bonus row");
    }
    CheckKeys(table, &BonusObstacleData::Row, "Row", "bonus row", report);
    for (std::size_t i = 0; i < table.Rows.size(); ++i) {
        const BonusObstacleData& row = table.Rows[i];
        // The condition is negated rather than written as "at most 0" so that a value that is not
        // a number is reported as well: every ordering comparison with it is false.
        if (!(row.Value > 0.0f)) {
            // A block reset with no hit points is dead yet still ends the run on contact.
            report.Add(table.File, table.Lines[i], "Value",
                       "expected hit points above 0, found " + Number(row.Value));
        }
        if (row.Money < 0.0f) {
            report.Add(table.File, table.Lines[i], "Money", "expected money of 0 or more, found " + Number(row.Money));
        }
    }
}

// ---------------------------------------------------------------------------------------
// The configuration assets, once they are shipped

const std::string k_GunsConfigFile = "config/" + std::string(Constant::Asset::GunsConfig) + ".json";
// Both paths are relative to the assets folder. They are joined to it to test whether the asset
// exists, and used unchanged as the file name in entries.
const std::string k_CratesConfigFile = "config/" + std::string(Constant::Asset::CratesConfig) + ".json";

// Every listed sprite has its PNG under sprites/, and `name` has one of them.
void CheckSprites(const std::filesystem::path& assetsDir, const std::vector<std::string>& sprites,
                  const std::string& configFile, const char* member, Report& report)
{
    for (const std::string& path : sprites) {
        std::error_code ec;
        // The overload taking an error code returns false instead of throwing, so a path that
        // cannot be examined is reported like a missing file. The extension is added to the listed
        // path, which itself carries none.
        if (!std::filesystem::is_regular_file(assetsDir / "sprites" / (path + ".png"), ec)) {
            report.Add(configFile, 0, member, "expected the sprite file sprites/" + path + ".png");
        }
    }
}

// Compares the name that SpriteLookup::OwnName gives for each listed path, not the whole path. The
// match is exact, including letter case.
bool Lists(const std::vector<std::string>& sprites, const std::string& name)
{
    return std::any_of(sprites.begin(), sprites.end(),
                       [&](const std::string& path) { return SpriteLookup::OwnName(path) == name; });
}

// A gun named Rifle needs a template Rifle, a preview Rifle_Preview and an icon Rifle. The three
// are tested separately, so one misspelt name can give three entries, all on the gun's line in the
// table.
void CheckGunNames(const GunsConfig& config, const Table<GunData>& guns, Report& report)
{
    for (std::size_t i = 0; i < guns.Rows.size(); ++i) {
        const std::string& name = guns.Rows[i].Name;
        if (name.empty()) {
            continue;  // reported with the table
        }
        if (config.GetTemplate(name) == nullptr) {
            report.Add(guns.File, guns.Lines[i], "Name",
                       "expected a gun template named " + name + " in " + k_GunsConfigFile);
        }
        // The suffix must stay the same as the one DataManager::InstantiateGunPreview appends, or
        // this check would look for other names than the game does.
        if (config.GetGunPreviewTemplate(name + "_Preview") == nullptr) {
            report.Add(guns.File, guns.Lines[i], "Name",
                       "expected a preview template named " + name + "_Preview in " + k_GunsConfigFile);
        }
        if (!Lists(config.IconSprites(), name)) {
            report.Add(guns.File, guns.Lines[i], "Name",
                       "expected an icon sprite named " + name + " in " + k_GunsConfigFile);
        }
    }
}

// Compares the crates in both directions: each named row needs a template and a sprite in the
// asset, and the asset's number of templates must equal the number of rows.
void CheckCrateNames(const CratesConfig& config, const Table<CrateData>& crates, Report& report)
{
    for (std::size_t i = 0; i < crates.Rows.size(); ++i) {
        const std::string& name = crates.Rows[i].Name;
        if (!name.empty() && config.GetTemplate(name) == nullptr) {
            report.Add(crates.File, crates.Lines[i], "Name",
                       "expected a crate template named " + name + " in " + k_CratesConfigFile);
        }
        if (!name.empty() && !Lists(config.CrateSprites(), name)) {
            report.Add(crates.File, crates.Lines[i], "Name",
                       "expected a crate sprite named " + name + " in " + k_CratesConfigFile);
        }
    }
    // Levels wrap round the number of templates: any other count skips or repeats levels.
    if (crates.Loaded && config.TotalCount() != static_cast<int>(crates.Rows.size())) {
        // Reached only for a table that loaded; a failed one has 0 rows, and that count would
        // wrongly be held against the asset.
        report.Add(k_CratesConfigFile, 0, "m_Templates",
                   "expected one template per crate level (" + std::to_string(crates.Rows.size()) + "), found " +
                       std::to_string(config.TotalCount()));
    }
}

// The names the tables give must have their templates; checked only where the asset exists.
void CheckConfigurations(const std::filesystem::path& assetsDir, const Table<GunData>& guns,
                         const Table<CrateData>& crates, Report& report)
{
    // The error code is not looked at: exists returns false on an error, so an asset whose path
    // cannot be examined is treated as absent.
    std::error_code ec;
    const bool hasGuns = std::filesystem::exists(assetsDir / k_GunsConfigFile, ec);
    const bool hasCrates = std::filesystem::exists(assetsDir / k_CratesConfigFile, ec);
    // Content is built only when at least one of the two assets exists, so a folder that holds
    // just the tables can be checked without it.
    if (!hasGuns && !hasCrates) {
        return;
    }
    try {
        const engine::Content content(assetsDir);
        if (hasGuns) {
            // Each asset has its own try block, so a ContentError from the guns asset is listed
            // and the crates asset is still checked. The outer handler takes the errors raised
            // while the content itself is built. Other exception types pass through to the caller.
            try {
                const GunsConfig& config = content.GetAsset<GunsConfig>(Constant::Asset::GunsConfig);
                CheckGunNames(config, guns, report);
                CheckSprites(assetsDir, config.IconSprites(), k_GunsConfigFile, "m_IconSprites", report);
            } catch (const engine::ContentError& error) {
                report.Add(k_GunsConfigFile, 0, "", error.what());
            }
        }
        if (hasCrates) {
            try {
                const CratesConfig& config = content.GetAsset<CratesConfig>(Constant::Asset::CratesConfig);
                CheckCrateNames(config, crates, report);
                CheckSprites(assetsDir, config.CrateSprites(), k_CratesConfigFile, "m_CrateSprites", report);
            } catch (const engine::ContentError& error) {
                report.Add(k_CratesConfigFile, 0, "", error.what());
            }
        }
    } catch (const engine::ContentError& error) {
        report.Add("templates", 0, "", error.what());
    }
}

}  // namespace

// Reads and checks one table after the other, so a table's read problems come directly before
// those of its own checks. An empty result means that none of the checks found anything.
std::vector<CsvProblem> GameDataCheck::CheckFolder(const std::filesystem::path& assetsDir)
{
    std::vector<CsvProblem> problems;
    Report report(problems);
    // The guns and crates tables are kept in variables because CheckConfigurations needs their
    // names and lines again; the other two are needed for a single check and passed on as
    // temporaries.
    const Table<GunData> guns = ReadTable<GunData>(assetsDir, GameDataTables::k_GunsResource, problems);
    CheckGuns(guns, report);
    const Table<CrateData> crates = ReadTable<CrateData>(assetsDir, GameDataTables::k_CratesResource, problems);
    CheckCrates(crates, report);
    CheckCratesUnlock(ReadTable<CratesUnlockData>(assetsDir, GameDataTables::k_CratesUnlockResource, problems),
                      report);
    CheckBonusRows(ReadTable<BonusObstacleData>(assetsDir, GameDataTables::k_BonusObstacleResource, problems),
                   report);
    // Runs even when a table failed to load. No names are compared for that table then, but the
    // sprite files listed by its asset are still looked for.
    CheckConfigurations(assetsDir, guns, crates, report);
    return problems;
}

}  // namespace Tallowgate
