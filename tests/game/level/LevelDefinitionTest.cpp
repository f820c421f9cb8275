// Level definitions: reading a level file (defaults for what it leaves out, errors that say
// where), and authoring tools taking over another definition's values.
#include "game/level/LevelDefinition.h"

#include "tests/game/level/LevelTestWorld.h"

#include "engine/scene/ContentError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tallowgate::LevelDefinition;
using Tallowgate::SpawnableObject;

// Reads level definitions from JSON bodies and content files and copies one into another. FromJson
// takes the body, the content that templates and materials are looked up in, and a file name that
// goes into its error messages; Load finds a level by name. A field the body leaves out keeps its
// default, which is why the defaults are pinned first. SaveValues is held to a copy whose placed
// objects are independent of the source, while materials stay shared.
TEST(LevelDefinition, ANewDefinitionHoldsTheDefaults)
{
    // Level files rely on these numbers for what they leave out, and the loader's tests work out
    // positions from them, such as the end of the level at z 100, so changing a default moves
    // existing levels.
    const LevelDefinition level;
    EXPECT_FLOAT_EQ(level.LevelLength, 100.0f);
    EXPECT_FLOAT_EQ(level.LevelLengthBufferStart, 5.0f);
    EXPECT_FLOAT_EQ(level.LevelLengthBufferEnd, 5.0f);
    EXPECT_FLOAT_EQ(level.LevelWidth, 5.0f);
    EXPECT_FLOAT_EQ(level.LevelThickness, 0.1f);
    EXPECT_TRUE(level.SnapToGrid);
    EXPECT_FLOAT_EQ(level.GridSize, 1.0f);
    EXPECT_FLOAT_EQ(level.ConveyorLength, 80.0f);
    EXPECT_FLOAT_EQ(level.ConveyorWidth, 2.0f);
    EXPECT_FLOAT_EQ(level.ConveyorLengthBufferStart, 1.0f);
    EXPECT_FLOAT_EQ(level.ConveyorLengthBufferEnd, 1.0f);
    EXPECT_EQ(level.ReloadBulletCount, 5);
    EXPECT_EQ(level.BonusRows, 20);
    EXPECT_FALSE(level.EndTemplate);
    EXPECT_EQ(level.TerrainMaterial.Shared(), nullptr);
    EXPECT_TRUE(level.Spawnables.empty());
}

TEST(LevelDefinition, TheShippedSampleLevelReads)
{
    level_test::LevelTestWorld env;
    const auto level = LevelDefinition::Load(env.World().GetContent(), "Level01");
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->LevelLength, 100.0f);
    EXPECT_FLOAT_EQ(level->LevelWidth, 5.0f);
    // A new definition has no material here, so a non-null one proves that the file's own
    // reference was resolved.
    EXPECT_NE(level->TerrainMaterial.Shared(), nullptr);
    EXPECT_NE(level->TerrainEdgeMaterial.Shared(), nullptr);
    EXPECT_NE(level->ConveyorMaterial.Shared(), nullptr);
}

TEST(LevelDefinition, PlacedObjectsReadWithTheirPoseAndStoredDataAndMissingMembersDefault)
{
    level_test::LevelTestWorld env;
    // The values under Datas are text even for flags and numbers: reading the definition keeps
    // "True" and "2.5" as they are written.
    const engine::Json body = {
        {"type", "LevelDefinition"},
        {"LevelWidth", 6},
        {"Spawnables",
         {{{"SpawnableTemplate", {{"template", "Runner"}}},
           {"Position", {1, 0, 20}},
           {"EulerAngles", {0, 90, 0}},
           {"Datas", {{{"Key", "XMove"}, {"Value", "True"}}, {{"Key", "XMoveSpeed"}, {"Value", "2.5"}}}}},
          {{"Position", {0, 0, 40}}}}}};
    const auto level = LevelDefinition::FromJson(body, &env.World().GetContent(), "levels/Test.json");

    EXPECT_FLOAT_EQ(level->LevelWidth, 6.0f);
    EXPECT_FLOAT_EQ(level->LevelLength, 100.0f);
    // The record without a template is kept when the file is read; it is the level loader that
    // later skips it with a warning.
    ASSERT_EQ(level->Spawnables.size(), 2u);
    const SpawnableObject& first = level->Spawnables[0];
    ASSERT_TRUE(first.SpawnableTemplate);
    EXPECT_EQ(first.SpawnableTemplate->name, "Runner");
    EXPECT_EQ(first.Position, glm::vec3(1, 0, 20));
    EXPECT_EQ(first.EulerAngles, glm::vec3(0, 90, 0));
    EXPECT_EQ(first.Scale, glm::vec3(1));
    ASSERT_EQ(first.Datas.size(), 2u);
    EXPECT_EQ(first.Datas[1].Key, "XMoveSpeed");
    EXPECT_EQ(first.Datas[1].Value, "2.5");
    EXPECT_FALSE(level->Spawnables[1].SpawnableTemplate) << "a record without a template";
    EXPECT_TRUE(level->Spawnables[1].SnapToGrid);
}

TEST(LevelDefinition, ABadLevelFileIsRefusedNamingTheFileAndThePlace)
{
    level_test::LevelTestWorld env;
    const struct {
        engine::Json body;
        // A piece of the expected message: either the reason or the path to the bad value, in
        // which list entries count from 0. An unknown field is refused rather than ignored, so a
        // misspelt name cannot quietly leave the default in place.
        const char* where;
    } cases[] = {
        {{{"type", "GunsConfig"}}, "expected an object with \"type\""},
        {engine::Json::array(), "expected an object with \"type\""},
        {{{"type", "LevelDefinition"}, {"LevelWidth", "wide"}}, "/LevelWidth"},
        {{{"type", "LevelDefinition"}, {"LevelWidht", 5}}, "unknown field \"LevelWidht\""},
        {{{"type", "LevelDefinition"}, {"Spawnables", {{{"SpawnableTemplate", {{"template", "NoSuchThing"}}}}}}},
         "/Spawnables/0/SpawnableTemplate"},
        {{{"type", "LevelDefinition"}, {"Spawnables", {{{"Datas", {{{"Key", "XMove"}, {"Value", true}}}}}}}},
         "/Spawnables/0/Datas/0/Value"},
    };
    for (const auto& c : cases) {
        // Caught by hand because the message has to be looked into. An exception of another type
        // is not caught here and fails the test.
        try {
            (void)LevelDefinition::FromJson(c.body, &env.World().GetContent(), "levels/Bad.json");
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.body.dump() << " was accepted";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("levels/Bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
    EXPECT_THROW((void)LevelDefinition::Load(env.World().GetContent(), "NoSuchLevel"), engine::ContentError);
}

TEST(LevelDefinition, SaveValuesTakesEveryValueAsACopyOfItsOwn)
{
    level_test::LevelTestWorld env;
    // The scalar values here all differ from the defaults (140 against 100, 0.5 against 1, 8
    // against 5), so a field that SaveValues forgot would show up below.
    const auto edited = LevelDefinition::FromJson(
        {{"type", "LevelDefinition"},
         {"LevelLength", 140},
         {"GridSize", 0.5},
         {"SnapToGrid", false},
         {"ReloadBulletCount", 8},
         {"ConveyorMaterial", {{"Color", "#FF0000"}}},
         {"EndTemplate", {{"template", "Runner"}}},
         {"Spawnables", {{{"Position", {1, 0, 2}}, {"Datas", {{{"Key", "ZMove"}, {"Value", "True"}}}}}}}},
        &env.World().GetContent(), "levels/Edited.json");

    LevelDefinition level;
    level.SaveValues(*edited);
    EXPECT_FLOAT_EQ(level.LevelLength, 140.0f);
    EXPECT_FLOAT_EQ(level.GridSize, 0.5f);
    EXPECT_FALSE(level.SnapToGrid);
    EXPECT_EQ(level.ReloadBulletCount, 8);
    // The same material object is expected on both sides, unlike the placed objects, which are
    // copied.
    EXPECT_EQ(level.ConveyorMaterial.Shared(), edited->ConveyorMaterial.Shared());
    EXPECT_EQ(level.EndTemplate, edited->EndTemplate);
    ASSERT_EQ(level.Spawnables.size(), 1u);
    EXPECT_EQ(level.Spawnables[0].Datas, edited->Spawnables[0].Datas);

    // Later edits of the source leave the copy as it was, and the other way round.
    edited->Spawnables[0].Position = {9, 9, 9};
    // Changes a list nested inside a placed object: a copy that shared its Datas with the source
    // would read "False" below.
    edited->Spawnables[0].Datas[0].Value = "False";
    edited->Spawnables.emplace_back();
    level.Spawnables[0].Scale = {3, 3, 3};
    EXPECT_EQ(level.Spawnables.size(), 1u);
    EXPECT_EQ(level.Spawnables[0].Position, glm::vec3(1, 0, 2));
    EXPECT_EQ(level.Spawnables[0].Datas[0].Value, "True");
    EXPECT_EQ(edited->Spawnables[0].Scale, glm::vec3(1));

    // A copy that emptied its own list before reading the source would lose its one placed object
    // here.
    level.SaveValues(level);  // onto itself: unchanged
    EXPECT_FLOAT_EQ(level.LevelLength, 140.0f);
    EXPECT_EQ(level.Spawnables.size(), 1u);
}

}  // namespace
