/*
 * Tests the four tables without a world or component, first one at a time from text written in the
 * test and then together from a folder. A load replaces what its table held: on success with the
 * new rows, on a malformed cell with nothing, and the error is both thrown and remembered for that
 * table. Loading a folder returns the problems instead of throwing, so each table succeeds or
 * fails by itself. The later tests cover the load state that the game asks for, files that are not
 * regular files, the bounds of single columns and the balance of the shipped rows.
 */
#include "game/data/GameDataTables.h"

#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/RunApp.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

namespace {

namespace fs = std::filesystem;
using Tallowgate::CsvError;
using Tallowgate::GameDataTables;
using Table = GameDataTables::Table;

// The largest 32-bit count, returned when no requirement can be worked out, so that comparing a
// count with it does not unlock the level.
constexpr int k_Never = std::numeric_limits<std::int32_t>::max();

// Adds the header line, so callers pass data rows alone. An empty argument gives a table that
// loaded well but has no rows.
GameDataTables UnlockTable(std::string_view rows)
{
    GameDataTables tables;
    tables.LoadCratesUnlockDatas("Level,RequireCount\n" + std::string(rows));
    return tables;
}

// ---------------------------------------------------------------------------------------
// Guns

TEST(GameDataTablesGuns, AllGunIdsKeepFileOrderAndListEachIdOnce)
{
    GameDataTables tables;
    // Id 3 appears twice. The later row replaces the values but keeps the first one's place, so
    // the ids read 3, 1, 2 and not 1, 3, 2.
    tables.LoadGunDatas("Id,Name,BaseDamage\n3,Shotgun,7\n1,Pistol,2\n3,Blunderbuss,9\n2,Uzi,2\n");
    EXPECT_EQ(tables.AllGunIds(), (std::vector<int>{3, 1, 2}));
    ASSERT_TRUE(tables.FindGunData(3).has_value());
    EXPECT_EQ(tables.FindGunData(3)->Name, "Blunderbuss");  // the later line wins
    EXPECT_EQ(tables.FindGunData(3)->BaseDamage, 9.0f);
    EXPECT_FALSE(tables.FindGunData(4).has_value());
    EXPECT_FALSE(tables.FindGunData(0).has_value());
}

TEST(GameDataTablesGuns, MissingColumnsLeaveDefaults)
{
    GameDataTables tables;
    // Columns are matched by header name, not by position, so a table may leave some out. Their
    // fields keep the defaults: an empty name and zero numbers.
    tables.LoadGunDatas("Id,Income\n5,1.5\n");
    const auto gun = tables.FindGunData(5);
    ASSERT_TRUE(gun.has_value());
    EXPECT_EQ(gun->Income, 1.5f);
    EXPECT_EQ(gun->Name, "");
    EXPECT_EQ(gun->MaxBaseRange, 0.0f);
}

TEST(GameDataTablesGuns, MalformedTableIsLeftEmpty)
{
    GameDataTables tables;
    // A good load comes first so that the test can tell an emptied table from one that never had
    // rows: the failed load below also removes the Pistol read here.
    tables.LoadGunDatas("Id,Name\n1,Pistol\n");
    EXPECT_THROW(tables.LoadGunDatas("Id,Name\n1,Pistol\nx,Uzi\n"), CsvError);
    EXPECT_EQ(tables.GunCount(), 0u);
    EXPECT_TRUE(tables.AllGunIds().empty());
    EXPECT_FALSE(tables.FindGunData(1).has_value());
}

// ---------------------------------------------------------------------------------------
// Crates

struct CrateCase {
    int Level;
    int Templates;
    // The Level cell of the row that should be found, not the level asked for. Zero can mean none
    // because the table has no row 0.
    int ExpectedKey;  // 0: none
};

TEST(GameDataTablesCrates, LevelsWrapRoundTheCrateTemplates)
{
    GameDataTables tables;
    tables.LoadCrateDatas("Level,Name\n1,Crate1\n2,Crate2\n3,Crate3\n4,Crate4\n5,Crate5\n6,Crate6\n7,Crate7\n"
                          "8,Crate8\n9,Crate9\n");
    // The key is (level - 1) % templates + 1: 17 of 8 gives 16 % 8 + 1 = 1, and 5 of 3 gives 4 % 3
    // + 1 = 2. C++ remainders keep the sign, so -1 gives -2 + 1 = -1, which has no row. The
    // smallest int is included because subtracting 1 from it would overflow an int. The largest
    // gives 2147483646 % 8 + 1 = 7.
    const std::vector<CrateCase> cases = {
        {1, 8, 1},  {8, 8, 8},   {9, 8, 1},   {10, 8, 2}, {17, 8, 1}, {16, 8, 8},
        {0, 8, 0},  // (0 - 1) mod 8 keeps the sign: key 0, not in the table
        {-1, 8, 0}, {std::numeric_limits<int>::min(), 8, 0}, {std::numeric_limits<int>::max(), 8, 7},
        {9, 0, 9},  // no templates: the level is its own key
        {10, 0, 0}, {5, 3, 2},   {3, 1, 1},
    };
    for (const CrateCase& c : cases) {
        const auto crate = tables.FindCrateData(c.Level, c.Templates);
        if (c.ExpectedKey == 0) {
            EXPECT_FALSE(crate.has_value()) << "level " << c.Level << " of " << c.Templates;
        } else {
            // An assertion, since the next line dereferences the optional and must not run on an
            // empty one.
            ASSERT_TRUE(crate.has_value()) << "level " << c.Level << " of " << c.Templates;
            EXPECT_EQ(crate->Level, c.ExpectedKey) << "level " << c.Level << " of " << c.Templates;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Crate unlocks

struct UnlockCase {
    int Level;
    int Expected;
};

TEST(GameDataTablesCratesUnlock, ReadsRowsAndExtrapolatesPastTheEnd)
{
    const GameDataTables tables = UnlockTable("1,5\n2,12\n3,20\n");
    // Inside the table the row's own count is returned. Past it, the last step, 20 - 12 = 8, is
    // subtracted once for each level beyond row 3: level 4 gives 20 - 8 = 12, level 5 gives 4 and
    // level 6 gives -4. The result is not held at zero.
    const std::vector<UnlockCase> cases = {
        {1, 5}, {2, 12}, {3, 20}, {4, 12}, {5, 4}, {6, -4},
        {0, 5}, {-7, 5}, {std::numeric_limits<int>::min(), 5},  // below level 1: the first row
    };
    for (const UnlockCase& c : cases) {
        EXPECT_EQ(tables.CrateUnlockRequireCount(c.Level), c.Expected) << "level " << c.Level;
    }
}

TEST(GameDataTablesCratesUnlock, RowPositionDecidesTheLevelNotItsLevelCell)
{
    // The Level cells are out of order on purpose. Level 2 takes the second row, whose cell says
    // 1, and level 3 takes the third, whose cell says 99.
    const GameDataTables tables = UnlockTable("7,0\n1,8\n99,20\n");
    EXPECT_EQ(tables.CrateUnlockRequireCount(2), 8);
    EXPECT_EQ(tables.CrateUnlockRequireCount(3), 20);
    // The list counts from 0, so index 2 is the row that answers for level 3.
    EXPECT_EQ(tables.CratesUnlockDatas().at(2).Level, 99);  // kept as read
}

TEST(GameDataTablesCratesUnlock, ExtrapolationSaturatesInsteadOfOverflowing)
{
    // The step is 2000000000 - (-2000000000) = 4000000000, which already exceeds 32 bits. Level 3
    // gives 2000000000 - 4000000000 = -2000000000, which fits. Level 4 would be -6000000000 and is
    // held at the smallest 32-bit value.
    const GameDataTables steep = UnlockTable("1,-2000000000\n2,2000000000\n");
    EXPECT_EQ(steep.CrateUnlockRequireCount(3), -2000000000);
    EXPECT_EQ(steep.CrateUnlockRequireCount(4), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(steep.CrateUnlockRequireCount(std::numeric_limits<int>::max()), std::numeric_limits<std::int32_t>::min());
    // With the rows swapped the step is negative, so subtracting it makes the count grow and the
    // upper limit is the one reached. At the largest level the product is about 8.6e18, still
    // below the 64-bit limit of about 9.2e18.
    const GameDataTables falling = UnlockTable("1,2000000000\n2,-2000000000\n");
    EXPECT_EQ(falling.CrateUnlockRequireCount(std::numeric_limits<int>::max()), k_Never);
}

TEST(GameDataTablesCratesUnlock, TableTooShortToExtrapolateNeverReachesTheLevelAndWarnsOnce)
{
    engine::LogCapture log;
    // A step needs two rows. With one, level 1 still has its own count, but anything later has
    // nothing to extrapolate from.
    const GameDataTables one = UnlockTable("1,0\n");
    EXPECT_EQ(one.CrateUnlockRequireCount(1), 0);
    EXPECT_EQ(one.CrateUnlockRequireCount(2), k_Never);
    EXPECT_EQ(one.CrateUnlockRequireCount(3), k_Never);
    // Two lookups went past the end, but there is one warning, so a caller asking every frame
    // would not flood the log.
    EXPECT_EQ(log.Count("crate-unlock table has 1 row(s)"), 1);

    // A new object warns afresh: the once-only rule belongs to each set of tables, not to the
    // process.
    const GameDataTables none = UnlockTable("");
    EXPECT_EQ(none.CrateUnlockRequireCount(1), k_Never);
    // A level below 1 normally falls back to the first row. Here there is none, so it gets the
    // same answer as level 1.
    EXPECT_EQ(none.CrateUnlockRequireCount(0), k_Never);
    EXPECT_EQ(log.Count("crate-unlock table has 0 row(s)"), 1);
}

TEST(GameDataTablesCratesUnlock, MalformedTableIsEmptyNotAbsent)
{
    GameDataTables tables;
    // The first row is valid, yet it is dropped along with the second, whose count 1.5 is not a
    // whole number: a table is never left half loaded.
    EXPECT_THROW(tables.LoadCratesUnlockDatas("Level,RequireCount\n1,0\n2,1.5\n"), CsvError);
    EXPECT_TRUE(tables.CratesUnlockDatas().empty());
    EXPECT_EQ(tables.CrateUnlockRequireCount(1), k_Never);
}

// ---------------------------------------------------------------------------------------
// Bonus rows

TEST(GameDataTablesBonus, RowsAreLookedUpByTheirNumber)
{
    GameDataTables tables;
    // The rows are out of order and row 2 comes twice. Lookup goes by the Row cell, the later line
    // wins, and the count is of distinct rows, so three lines give 2.
    tables.LoadBonusObstacleDatas("Row,Value,Money\n2,5,15\n1,4,10\n2,6,16\n");
    ASSERT_TRUE(tables.GetBonusObstacleData(2).has_value());
    EXPECT_EQ(tables.GetBonusObstacleData(2)->Value, 6.0f);
    EXPECT_EQ(tables.GetBonusObstacleData(2)->Money, 16.0f);
    EXPECT_EQ(tables.GetBonusObstacleData(1)->Value, 4.0f);
    EXPECT_FALSE(tables.GetBonusObstacleData(3).has_value());
    EXPECT_EQ(tables.BonusRowCount(), 2u);
}

// ---------------------------------------------------------------------------------------
// Loading a folder

TEST(GameDataTablesFolder, EachTableLoadsOnItsOwn)
{
    GameDataTables tables;
    // Returns problems of both kinds: errors that emptied a table, and warnings such as the short
    // line, after which the table keeps its rows.
    const std::vector<Tallowgate::CsvProblem> problems = tables.LoadFromFolder(TG_TEST_DATA "/csv/broken");

    std::vector<std::string> texts;
    for (const auto& problem : problems) {
        texts.push_back(problem.ToString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "GameData/Guns.csv: line 3, column BaseDamage (3): expected a 32-bit float, found 'two'",
                         "GameData/Crates.csv: cannot read the table file",
                         "GameData/BonusObstacleConfig.csv: line 3, column Money (3): not enough fields: the line "
                         "ends before this column",
                     }));
    EXPECT_EQ(tables.GunCount(), 0u);    // the malformed table is empty
    EXPECT_EQ(tables.CrateCount(), 0u);  // the missing one too
    EXPECT_EQ(tables.CrateUnlockRequireCount(3), 12);  // the others loaded (CRLF lines)
    ASSERT_TRUE(tables.GetBonusObstacleData(2).has_value());  // byte-order mark skipped
    EXPECT_EQ(tables.GetBonusObstacleData(2)->Value, 5.0f);
}

TEST(GameDataTablesFolder, ShippedTablesLoadWithoutAProblem)
{
    GameDataTables tables;
    const std::vector<Tallowgate::CsvProblem> problems = tables.LoadFromFolder(TG_SOURCE_ASSETS);
    for (const auto& problem : problems) {
        // One failure for each problem, so a single run lists them all.
        ADD_FAILURE() << problem.ToString();
    }
    EXPECT_GE(tables.GunCount(), 6u);
    // An exact number, unlike the minimums around it: crate levels wrap after the eighth.
    EXPECT_EQ(tables.CrateCount(), 8u);
    EXPECT_GE(tables.CratesUnlockDatas().size(), 12u);
    EXPECT_GE(tables.BonusRowCount(), 30u);
}

// A copy of a small good assets folder whose `broken` table is replaced by `make`.
class DamagedFolder {
public:
    // By the time `make` runs, the copy is complete and the path it receives is free. Give it a
    // function that creates something there, or the table is simply absent.
    DamagedFolder(Table broken, const std::function<void(const fs::path&)>& make)
        : m_Root(support::MakeTempDir("tg-tables-"))
    {
        fs::copy(TG_TEST_DATA "/runner/gun", m_Root, fs::copy_options::recursive);
        m_Broken = GameDataTables::ResourceFile(m_Root, GameDataTables::ResourceOf(broken));
        // Needed before `make`: creating a directory, pipe or link fails while a file of that name
        // exists.
        fs::remove(m_Broken);
        make(m_Broken);
    }
    // Removes a link itself and does not follow it, so the device one of the cases points to is
    // untouched.
    ~DamagedFolder() { fs::remove_all(m_Root); }
    // A copy would share the folder, and the first of the two destroyed would delete it under the
    // other.
    DamagedFolder(const DamagedFolder&) = delete;
    DamagedFolder& operator=(const DamagedFolder&) = delete;

    [[nodiscard]] const fs::path& Root() const { return m_Root; }
    [[nodiscard]] const fs::path& Broken() const { return m_Broken; }

private:
    fs::path m_Root;
    fs::path m_Broken;
};

struct DamageCase {
    const char* What;
    Table Broken;
    std::function<void(const fs::path&)> Make;
    std::string Kind;  // how the error describes the file
};

TEST(GameDataTablesFolder, ATableThatIsNotARegularFileFailsAtOnceNamingItsPath)
{
    // Each case could trap a plain read: opening a pipe for reading waits for a writer, and
    // /dev/zero never reaches an end. The type therefore has to be found out before the file is
    // opened.
    const std::vector<DamageCase> cases = {
        {"a folder", Table::Guns, [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a regular file"},
        {"a named pipe", Table::Crates, [](const fs::path& p) { support::MakeFifo(p); },
         "is a named pipe, not a regular file"},
        {"a link to a device", Table::BonusObstacle, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "is a device, not a regular file"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.What);
        const DamagedFolder folder(c.Broken, c.Make);
        // A load that waits on the file is ended in a child; once it is seen to end, it is
        // run here again to look at what it left.
        const support::ChildOutcome child = support::RunInChild(
            [&folder] {
                GameDataTables inChild;
                return std::to_string(inChild.LoadFromFolder(folder.Root()).size()) + " problems";
            },
            std::chrono::seconds(1));
        // Stops the test here if the child was cut off, because the same load in this process
        // would then hang the whole run.
        ASSERT_TRUE(child.Finished) << "the load waited on the file";
        // One problem and no more: the three undamaged tables loaded in the child as well.
        EXPECT_EQ(child.Output, "1 problems");
        GameDataTables tables;
        const std::vector<Tallowgate::CsvProblem> problems = tables.LoadFromFolder(folder.Root());

        const std::string expected = GameDataTables::FileOf(c.Broken) + ": cannot read the table file: " +
                                     folder.Broken().string() + " " + c.Kind;
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].ToString(), expected);
        // Marks a problem that stopped its table from loading, as opposed to a warning.
        EXPECT_TRUE(problems[0].EndedLoad);
        // The same error is what the game asks for before it plays.
        EXPECT_FALSE(tables.IsLoaded(c.Broken));
        EXPECT_FALSE(tables.AllLoaded());
        ASSERT_EQ(tables.LoadErrors().size(), 1u);
        EXPECT_EQ(tables.LoadErrors()[0].ToString(), expected);
        for (Table other : GameDataTables::k_AllTables) {
            EXPECT_EQ(tables.IsLoaded(other), other != c.Broken) << GameDataTables::ResourceOf(other);
        }
    }
}

TEST(GameDataTablesFolder, LoadStateFollowsTheLastLoadOfEachTable)
{
    GameDataTables tables;
    // Not loaded and failed are separate states: before the first load no table counts as loaded,
    // yet there is no error to show.
    EXPECT_FALSE(tables.AllLoaded()) << "nothing is loaded before the first load";
    EXPECT_TRUE(tables.LoadErrors().empty());

    (void)tables.LoadFromFolder(TG_TEST_DATA "/csv/broken");
    EXPECT_FALSE(tables.IsLoaded(Table::Guns));
    EXPECT_FALSE(tables.IsLoaded(Table::Crates));
    EXPECT_TRUE(tables.IsLoaded(Table::CratesUnlock));
    EXPECT_TRUE(tables.IsLoaded(Table::BonusObstacle)) << "a warning does not fail a table";
    std::vector<std::string> errors;
    for (const auto& error : tables.LoadErrors()) {
        errors.push_back(error.ToString());
    }
    // The short bonus line is absent from this list although LoadFromFolder reports it: LoadErrors
    // holds just the errors that left a table empty.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "GameData/Guns.csv: line 3, column BaseDamage (3): expected a 32-bit float, found 'two'",
                          "GameData/Crates.csv: cannot read the table file",
                      }));

    // A direct load updates the same state as a folder load, so one table can recover while the
    // rest keep theirs.
    tables.LoadGunDatas("Id,Name\n1,Pistol\n");
    EXPECT_TRUE(tables.IsLoaded(Table::Guns));
    EXPECT_FALSE(tables.LoadError(Table::Guns).has_value()) << "a good load forgets the old error";
    // The last argument is the name that the error puts in front of the line number. Text passed
    // in directly has no file name of its own.
    EXPECT_THROW(tables.LoadCratesUnlockDatas("Level,RequireCount\n1,x\n", nullptr, "Unlocks.csv"), CsvError);
    EXPECT_FALSE(tables.IsLoaded(Table::CratesUnlock));
    ASSERT_TRUE(tables.LoadError(Table::CratesUnlock).has_value());
    EXPECT_EQ(tables.LoadError(Table::CratesUnlock)->ToString(),
              "Unlocks.csv: line 2, column RequireCount (2): expected a 32-bit integer, found 'x'");
    // The rows read from the folder earlier are gone too, so old counts cannot be mistaken for the
    // failed table's.
    EXPECT_TRUE(tables.CratesUnlockDatas().empty());
}

struct BoundsCase {
    const char* Header;
    const char* Row;
    const char* Error;  // null: the row loads
};

TEST(GameDataTablesBounds, ValuesNoGameCouldUseAreRefusedWithTheirPlace)
{
    // The limits are inclusive: an income of 1000000 loads, while a fire rate of 1000.5 is just
    // over 1000 and is refused. The column number counts every column of the line, so with #Note
    // in between MaxBaseFireRate is column 3. These are wide limits for a usable number; the
    // narrower game rules, such as a fire rate of at most 125, belong to the content check.
    const std::vector<BoundsCase> guns = {
        {"Id,Income", "1,3e38", "line 2, column Income (2): expected a value from 0 to 1000000, found '3e38'"},
        {"Id,Income", "1,-1", "line 2, column Income (2): expected a value from 0 to 1000000, found '-1'"},
        {"Id,Income", "1,1000000", nullptr},
        {"Id,BaseDamage", "1,1e7", "line 2, column BaseDamage (2): expected a value from 0 to 1000000, found '1e7'"},
        {"Id,#Note,MaxBaseFireRate", "1,x,1000.5",
         "line 2, column MaxBaseFireRate (3): expected a value from 0 to 1000, found '1000.5'"},
        {"Id,MaxBaseFireRate", "1,200", nullptr},  // beyond what gates allow, but the content check says so
        {"Id,BaseRange", "1,501", "line 2, column BaseRange (2): expected a value from 0 to 500, found '501'"},
        {"Id", "2000000", "line 2, column Id (1): expected a value from 0 to 1000000, found '2000000'"},
    };
    for (const BoundsCase& c : guns) {
        // New tables for each case, so a count of 0 or 1 comes from this row alone.
        GameDataTables tables;
        const std::string text = std::string(c.Header) + "\n" + c.Row + "\n";
        if (c.Error == nullptr) {
            EXPECT_NO_THROW(tables.LoadGunDatas(text)) << c.Row;
            EXPECT_EQ(tables.GunCount(), 1u) << c.Row;
            continue;
        }
        EXPECT_THROW(tables.LoadGunDatas(text, nullptr, "GameData/Guns.csv"), CsvError) << c.Row;
        EXPECT_EQ(tables.GunCount(), 0u) << c.Row;
        ASSERT_TRUE(tables.LoadError(Table::Guns).has_value()) << c.Row;
        EXPECT_EQ(tables.LoadError(Table::Guns)->ToString(),
                  "GameData/Guns.csv: " + std::string(c.Error) + " (out of the column's bounds)");
    }

    // The two columns have different limits: Money accepts -5 but not 2e9, while Value accepts 1e9
    // but not -1.
    GameDataTables bonus;
    EXPECT_THROW(bonus.LoadBonusObstacleDatas("Row,Value,Money\n1,4,2e9\n"), CsvError);
    EXPECT_NO_THROW(bonus.LoadBonusObstacleDatas("Row,Value,Money\n1,1e9,-5\n"))
        << "a negative block value is a balance slip for the content check, not a broken number";
    EXPECT_THROW(bonus.LoadBonusObstacleDatas("Row,Value,Money\n1,-1,5\n"), CsvError);
    GameDataTables crates;
    // A negative level is refused at load. Level 0 does load, and the content check is what
    // reports it.
    EXPECT_THROW(crates.LoadCrateDatas("Level,Name\n-1,Crate\n"), CsvError);
}

// Bare damage per second: the run fires 1 + 0.08 x fire rate shots a second.
float BaseDps(const Tallowgate::GunData& gun)
{
    // For example, damage 2 at fire rate 10 gives 2 x (1 + 0.8) = 3.6.
    return gun.BaseDamage * (1.0f + 0.08f * gun.BaseFireRate);
}

TEST(GameDataTablesFolder, ShippedGunsGrowStrongerInUnlockOrder)
{
    GameDataTables tables;
    (void)tables.LoadFromFolder(TG_SOURCE_ASSETS);
    const std::vector<int> ids = tables.AllGunIds();
    ASSERT_GE(ids.size(), 2u);
    // Starts at the second gun, as each is compared with the one before it in file order. The ids
    // must rise by exactly one and the damage per second must strictly grow, while income may stay
    // level.
    for (std::size_t i = 1; i < ids.size(); ++i) {
        const auto before = tables.FindGunData(ids[i - 1]);
        const auto gun = tables.FindGunData(ids[i]);
        EXPECT_EQ(gun->Id, before->Id + 1);
        EXPECT_GT(BaseDps(*gun), BaseDps(*before)) << gun->Name;
        EXPECT_GE(gun->Income, before->Income) << gun->Name;
    }
}

TEST(GameDataTablesFolder, ShippedBonusRowsGrow)
{
    GameDataTables tables;
    (void)tables.LoadFromFolder(TG_SOURCE_ASSETS);
    // Uses the row count as the highest row number, so it relies on rows numbered from 1 without
    // gaps. With a gap, a lookup would give an empty optional, which is dereferenced here without
    // a test.
    for (int row = 2; row <= static_cast<int>(tables.BonusRowCount()); ++row) {
        EXPECT_GT(tables.GetBonusObstacleData(row)->Value, tables.GetBonusObstacleData(row - 1)->Value) << row;
        EXPECT_GT(tables.GetBonusObstacleData(row)->Money, tables.GetBonusObstacleData(row - 1)->Money) << row;
    }
}

}  // namespace
