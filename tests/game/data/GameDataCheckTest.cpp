/*
 * Runs the content check over whole asset folders and compares the problems it reports, as text,
 * with those each folder is known to contain. The shipped folder must give none, while the test
 * folders hold rule violations, unreadable tables, or names that no template or sprite answers to.
 * The check reads the tables first and then judges their rows, so a table that fails to load adds
 * its load error to the list and the others are still judged.
 */
#include "game/data/GameDataCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns problems into their printed form, keeping their order, so that a failed comparison shows
// readable messages and the place each one names is tested along with its wording.
std::vector<std::string> CheckTexts(const char* folder)
{
    std::vector<std::string> texts;
    for (const auto& problem : Tallowgate::GameDataCheck::CheckFolder(folder)) {
        texts.push_back(problem.ToString());
    }
    return texts;
}

TEST(GameDataCheck, ShippedTablesHaveNoProblem)
{
    // Compared with an empty list instead of testing for emptiness, so a failure prints the
    // problems found.
    EXPECT_EQ(CheckTexts(TG_SOURCE_ASSETS), std::vector<std::string>{});
}

TEST(GameDataCheck, ListsEveryProblemOfEveryTableWithItsPlace)
{
    // This folder's tables parse, so what is reported comes from rules about the values. The gun
    // ids are 1, 3 and 3, for example, which breaks two rules at once: 3 is repeated and 2 is
    // absent.
    const std::vector<std::string> texts = CheckTexts(TG_TEST_DATA "/csv/faulty");
    const std::vector<std::string> expected = {
        "GameData/Guns.csv: line 1: expected a column named Income",
        "GameData/Guns.csv: line 4, column Id: expected each gun id once: 3 is already on line 3 (this row would "
        "replace it)",
        "GameData/Guns.csv: column Id: expected every gun id from 1 to 3: 2 is missing",
        "GameData/Guns.csv: line 3, column Name: expected the name of the gun's template",
        "GameData/Guns.csv: line 3, column MaxBaseDamage: expected at least BaseDamage (2), found 1",
        "GameData/Guns.csv: line 3, column MaxBaseFireRate: expected a fire rate from 0 to 125, found 200",
        "GameData/Guns.csv: line 4, column BaseRange: expected a range from 6 to 40, found 4",
        "GameData/Guns.csv: line 2, column Income: expected an income of at least 0.5 (it is rounded to a whole "
        "number), found 0",
        "GameData/Crates.csv: line 3, column Level: expected a crate level of 1 or more, found 0",
        "GameData/CratesUnlockConfig.csv: expected at least two rows (the levels past the table are extrapolated "
        "from its last two)",
        "GameData/BonusObstacleConfig.csv: column Row: expected every bonus row from 1 to 4: 3 is missing",
        "GameData/BonusObstacleConfig.csv: line 3, column Value: expected hit points above 0, found 0",
        "GameData/BonusObstacleConfig.csv: line 3, column Money: expected money of 0 or more, found -5",
    };
    // Each text is searched for on its own, so this test does not depend on the order of the
    // problems. The size check after the loop catches extra ones.
    for (const std::string& problem : expected) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), problem), texts.end()) << "missing: " << problem;
    }
    // Nothing more than those, apart from the income of the two other guns.
    EXPECT_EQ(texts.size(), expected.size() + 2) << ::testing::PrintToString(texts);
}

TEST(GameDataCheck, GoesOnPastAMalformedOrMissingTable)
{
    const std::vector<std::string> texts = CheckTexts(TG_TEST_DATA "/csv/broken");
    // Looks for the whole text, so a message with a different line or column number does not
    // count.
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // Here the cell itself cannot be read as a number. That ends the load of this table, unlike
    // the rule violations above, which are found in rows that did load.
    EXPECT_TRUE(has("GameData/Guns.csv: line 3, column BaseDamage (3): expected a 32-bit float, found 'two'"));
    EXPECT_TRUE(has("GameData/Crates.csv: cannot read the table file"));
    // The tables after the bad ones are still read and checked.
    EXPECT_TRUE(has("GameData/BonusObstacleConfig.csv: line 3, column Money (3): not enough fields: the line ends "
                    "before this column"));
}

TEST(GameDataCheck, NamesWithoutTemplatesInTheConfigurationsAreListed)
{
    const std::vector<std::string> texts = CheckTexts(TG_TEST_DATA "/csv/content");
    // The whole list is compared, so order counts: the load error comes first although it belongs
    // to the bonus table, then the guns, then the crates. One row can give several problems: Uzi
    // lacks a gun template, a preview and an icon. A listed sprite whose file is absent is
    // reported against the configuration, not against a table row.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "GameData/BonusObstacleConfig.csv: line 3, column Money (3): expected a 32-bit float, "
                         "found 'oops'",
                         "GameData/Guns.csv: line 3, column Name: expected a gun template named Uzi in "
                         "config/GunsConfig.json",
                         "GameData/Guns.csv: line 3, column Name: expected a preview template named Uzi_Preview in "
                         "config/GunsConfig.json",
                         "GameData/Guns.csv: line 3, column Name: expected an icon sprite named Uzi in "
                         "config/GunsConfig.json",
                         "config/GunsConfig.json: column m_IconSprites: expected the sprite file "
                         "sprites/test/icons/Pistol_Big.png",
                         "GameData/Crates.csv: line 3, column Name: expected a crate sprite named Crate2 in "
                         "config/CratesConfig.json",
                         "GameData/Crates.csv: line 5, column Name: expected a crate template named Missing in "
                         "config/CratesConfig.json",
                         "GameData/Crates.csv: line 5, column Name: expected a crate sprite named Missing in "
                         "config/CratesConfig.json",
                         "config/CratesConfig.json: column m_CrateSprites: expected the sprite file "
                         "sprites/test/crates/Crate1.png",
                     }));
}

}  // namespace
