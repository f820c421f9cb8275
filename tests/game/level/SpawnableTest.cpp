// Placed objects: their stored data, their movement along and across the track, and how
// they follow the grid while a level is authored.
#include "game/level/Spawnable.h"

#include "game/level/StoredDataError.h"
#include "game/level/StoredValue.h"
#include "tests/game/level/LevelTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tallowgate::LevelDefinition;
using Tallowgate::Spawnable;
using Tallowgate::SpawnableObjectData;
using Tallowgate::StoredDataError;
using Data = std::vector<SpawnableObjectData>;

// A frame of 1/64 s: steps of speed × dt are exact, so bounds can be met exactly.
constexpr float k_ExactDt = 1.0f / 64.0f;

// Builds a level definition that sets two fields and leaves the rest at their defaults. Track
// width decides how far sideways movers may go, and the grid size decides the snap step. It comes
// back as a shared pointer so that a test can hand it to a level and still edit it afterwards, as
// the authoring tests do with GridSize.
std::shared_ptr<LevelDefinition> Definition(float width = 5.0f, float gridSize = 1.0f)
{
    auto definition = std::make_shared<LevelDefinition>();
    definition->LevelWidth = width;
    definition->GridSize = gridSize;
    return definition;
}

// Describes one scene object with a single Spawnable component. The m_ names in `fields` are the
// template's own values, set when the object is built, whereas stored data uses the same names
// without the prefix and is laid over them later. `fields` is a copy, so adding the type leaves
// the caller's object alone.
engine::Json Node(const std::string& name, const glm::vec3& position, engine::Json fields = engine::Json::object())
{
    fields["type"] = "Spawnable";
    return {{"name", name},
            {"transform", {{"position", {position.x, position.y, position.z}}}},
            {"components", engine::Json::array({fields})}};
}

// ---- Stored data ---------------------------------------------------------------------------

TEST(SpawnableStoredData, WritesTheMovementKeysInOrder)
{
    level_test::LevelTestWorld env;
    auto& mover = env.BuildComponent<Spawnable>(
        Node("Mover", {}, {{"m_XMove", true}, {"m_XMoveSpeed", 4.5}, {"m_ZMove", false}, {"m_ZMoveSpeed", 0.25}}));
    // The comparison is between vectors, so the order of the pairs counts as well as their text.
    const Data expected = {{"XMove", "True"}, {"XMoveSpeed", "4.5"}, {"ZMove", "False"}, {"ZMoveSpeed", "0.25"}};
    EXPECT_EQ(mover.GetStoredDatas(), expected);
}

TEST(SpawnableStoredData, ReadsKnownKeysLaterOnesWinningAndKeepsTheTemplatesValueForAbsentOnes)
{
    level_test::LevelTestWorld env;
    auto& mover = env.BuildComponent<Spawnable>(Node("Mover", {}, {{"m_ZMoveSpeed", 7.0}}));
    // The list mixes good pairs with ones to be passed over. " true " reads in spite of its blanks
    // and lower case, and "Speed" is an unknown key, so its unreadable value "x" raises no error.
    // XMoveSpeed comes twice, 2 and then 3.5, and no ZMoveSpeed is given.
    mover.SetStoredDatas({{"XMove", " true "}, {"XMoveSpeed", "2"}, {"xmove", "False"}, {"Speed", "x"},
                          {"XMoveSpeed", "3.5"}, {"ZMove", "TRUE"}});
    EXPECT_TRUE(mover.XMove());                // "xmove" is no key: keys compare exactly
    EXPECT_FLOAT_EQ(mover.XMoveSpeed(), 3.5f);  // the later pair won
    EXPECT_TRUE(mover.ZMove());
    EXPECT_FLOAT_EQ(mover.ZMoveSpeed(), 7.0f);  // absent: the template's value
}

TEST(SpawnableStoredData, WrittenDataReadsBackUnchanged)
{
    level_test::LevelTestWorld env;
    // 0.1 and 1/3 have no exact binary form, so they lose digits unless the text is precise
    // enough. The check is EXPECT_EQ and not EXPECT_FLOAT_EQ because the value must survive bit
    // for bit. The forward speed is twice the sideways one, so a mix-up of the two keys would
    // show.
    for (const float speed : {5.0f, 4.5f, 0.1f, 1.0f / 3.0f, -2.0f}) {
        auto& a = env.BuildComponent<Spawnable>(
            Node("A", {}, {{"m_XMove", true}, {"m_XMoveSpeed", speed}, {"m_ZMove", true}, {"m_ZMoveSpeed", speed * 2}}));
        auto& b = env.BuildComponent<Spawnable>(Node("B", {}));
        b.SetStoredDatas(a.GetStoredDatas());
        EXPECT_EQ(b.XMove(), a.XMove());
        EXPECT_EQ(b.ZMove(), a.ZMove());
        EXPECT_EQ(b.XMoveSpeed(), a.XMoveSpeed()) << speed;
        EXPECT_EQ(b.ZMoveSpeed(), a.ZMoveSpeed()) << speed;
    }
}

TEST(SpawnableStoredData, AValueThatDoesNotReadChangesNothingAndNamesObjectKeyAndValue)
{
    // Each row holds one key and a text its type refuses: numbers and other words for a bool, and
    // for a float a decimal comma, a value that is not finite or trailing letters.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"XMove", "1"}, {"XMove", ""}, {"ZMove", "yes"}, {"XMoveSpeed", "4,5"}, {"ZMoveSpeed", "NaN"},
        {"XMoveSpeed", "inf"}, {"ZMoveSpeed", "3m"},
    };
    for (const auto& c : cases) {
        level_test::LevelTestWorld env;
        auto& mover = env.BuildComponent<Spawnable>(Node("Gate (12)", {}));
        try {
            // The bad pair sits between two good ones, and neither good one may take effect: the
            // speeds must still be 4 and 5, not 9 and 8. That holds even where the bad key is
            // XMoveSpeed, so a later readable pair does not make up for an earlier unreadable one.
            // Values therefore have to be read in full before any is applied.
            mover.SetStoredDatas({{"ZMoveSpeed", "9"}, {c.key, c.value}, {"XMoveSpeed", "8"}});
            ADD_FAILURE() << c.key << "=\"" << c.value << "\" was accepted";
        } catch (const StoredDataError& e) {
            EXPECT_EQ(e.Object(), "Gate (12)");
            EXPECT_EQ(e.Key(), c.key);
            EXPECT_EQ(e.Value(), c.value);
            const std::string message = e.what();
            EXPECT_NE(message.find("Gate (12)"), std::string::npos) << message;
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
        }
        EXPECT_FLOAT_EQ(mover.ZMoveSpeed(), 4.0f) << "the template's value stands";
        EXPECT_FLOAT_EQ(mover.XMoveSpeed(), 5.0f) << "the template's value stands";
    }
}

// A kind that stores keys of its own after the base's, as gates and obstacles do.
enum class Colour { Red = 0, Green = 1, Blue = 5 };
// The values jump from 1 to 5, which lets the test tell a defined number such as "5" from an
// undefined one such as "2".
constexpr Tallowgate::StoredEnumName<Colour> k_ColourNames[] = {
    {Colour::Red, "Red"}, {Colour::Green, "Green"}, {Colour::Blue, "Blue"}};

// Both overrides go through the base first. Writing appends Count and Colour after the four
// movement keys; reading hands the whole list to the base, which passes over keys it does not
// know, and then walks the same list again for its own. Leaving out the base call would lose the
// movement data. As in the base, the last pair with a given key wins.
class Marker final : public Spawnable {
public:
    std::vector<SpawnableObjectData> GetStoredDatas() const override
    {
        std::vector<SpawnableObjectData> datas = Spawnable::GetStoredDatas();
        datas.push_back({"Count", Tallowgate::StoredValue::WriteInt(m_Count)});
        datas.push_back({"Colour", Tallowgate::StoredValue::WriteEnum<Colour>(m_Colour, k_ColourNames)});
        return datas;
    }
    void SetStoredDatas(const std::vector<SpawnableObjectData>& datas) override
    {
        Spawnable::SetStoredDatas(datas);
        for (const SpawnableObjectData& data : datas) {
            if (data.Key == "Count") {
                // The reader gets the whole pair, not just the text, so that the error it throws
                // can carry the key and the value along with the object's name.
                m_Count = ReadStoredInt(data);
            } else if (data.Key == "Colour") {
                m_Colour = ReadStoredEnum<Colour>(data, k_ColourNames);
            }
        }
    }
    int m_Count = 1;
    Colour m_Colour = Colour::Red;
};

TEST(SpawnableStoredData, AKindsOwnKeysFollowTheBaseKeysAndReadBackTheSameWay)
{
    level_test::LevelTestWorld env;
    // Added straight to an object with no scene node, so the movement fields keep the class
    // defaults. Those are the False, 5 and 4 that turn up in the expected data for the keys not
    // set here.
    auto& marker = env.World().CreateObject("Marker").AddComponent<Marker>();
    marker.SetStoredDatas({{"Count", "12"}, {"Colour", "5"}, {"ZMove", "True"}});
    EXPECT_EQ(marker.m_Count, 12);
    EXPECT_EQ(marker.m_Colour, Colour::Blue);
    // Colour went in as the number "5" and comes out as the name "Blue": either form is read, but
    // the name is what gets written.
    const Data expected = {{"XMove", "False"}, {"XMoveSpeed", "5"}, {"ZMove", "True"}, {"ZMoveSpeed", "4"},
                           {"Count", "12"},    {"Colour", "Blue"}};
    EXPECT_EQ(marker.GetStoredDatas(), expected);

    // "1.5" is no whole number, "blue" differs from the name in case, and "2" falls in the gap
    // between Green and Blue.
    for (const SpawnableObjectData& bad : {SpawnableObjectData{"Count", "1.5"}, SpawnableObjectData{"Colour", "blue"},
                                           SpawnableObjectData{"Colour", "2"}}) {
        try {
            marker.SetStoredDatas({bad});
            ADD_FAILURE() << bad.Key << "=\"" << bad.Value << "\" was accepted";
        } catch (const StoredDataError& e) {
            EXPECT_EQ(e.Object(), "Marker");
            EXPECT_EQ(e.Key(), bad.Key);
            EXPECT_EQ(e.Value(), bad.Value);
        }
    }
}

// ---- Movement ------------------------------------------------------------------------------

// x after each of `frames` frames of a sideways mover starting at `startX` on a track of
// `width`.
std::vector<float> SidewaysPath(float width, float startX, float speed, int frames)
{
    // The level has to be hosted before the mover is built, since the mover takes its sideways
    // band from it. The fixed y of 0.5 and z of 10 are checked after each frame to show that
    // sideways movement leaves the other axes alone.
    level_test::LevelTestWorld env;
    env.Host(Definition(width));
    auto& mover = env.BuildComponent<Spawnable>(Node("Mover", {startX, 0.5f, 10.0f}));
    mover.SetStoredDatas({{"XMove", "True"}, {"XMoveSpeed", std::to_string(speed)}});
    std::vector<float> path;
    for (int i = 0; i < frames; ++i) {
        env.World().Tick(k_ExactDt);
        path.push_back(mover.GetTransform().Position().x);
        EXPECT_FLOAT_EQ(mover.GetTransform().Position().y, 0.5f);
        EXPECT_FLOAT_EQ(mover.GetTransform().Position().z, 10.0f);
    }
    return path;
}

TEST(SpawnableMovement, SidewaysMoversBounceWithinTheBandAroundTheCentreLine)
{
    // Speed 8 at 1/64 s gives steps of 0.125. The paths follow from trying the next step and, if
    // it would leave the band, turning and stepping the other way in the same frame: from 0.5 the
    // try is 0.625, so the mover goes to 0.375 without pausing at the bound. From 2.0, both 2.125
    // and later 1.75 lie outside, so the direction flips each frame and x swings between 1.875 and
    // 2.0.
    const struct {
        const char* name;
        float width;
        float startX;
        float speed;
        std::vector<float> path;
    } cases[] = {
        // width 5: |x| <= 5/2 - 2 = 0.5; a step that ends exactly on 0.5 does not turn back
        {"bounces at the bound", 5.0f, 0.0f, 8.0f, {0.125f, 0.25f, 0.375f, 0.5f, 0.375f, 0.25f}},
        {"turns at the far bound too",
         5.0f,
         0.375f,
         8.0f,
         {0.5f, 0.375f, 0.25f, 0.125f, 0.0f, -0.125f, -0.25f, -0.375f, -0.5f, -0.375f}},
        // width 4: a band of 0 reverses every frame, shaking around the start
        {"no band", 4.0f, 1.0f, 8.0f, {0.875f, 1.0f, 0.875f, 1.0f}},
        // a start outside the band reverses every frame and stays put
        {"outside the band", 5.0f, 2.0f, 8.0f, {1.875f, 2.0f, 1.875f, 2.0f}},
    };
    for (const auto& c : cases) {
        const std::vector<float> path = SidewaysPath(c.width, c.startX, c.speed, static_cast<int>(c.path.size()));
        ASSERT_EQ(path.size(), c.path.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_FLOAT_EQ(path[i], c.path[i]) << c.name << ", frame " << i + 1;
        }
    }
}

TEST(SpawnableMovement, SidewaysMoversOnTheDefaultTrackNeverLeaveHalfAUnit)
{
    // A step is 5/64, about 0.078, and from 0.1 it does not land on a bound. Going up, the last
    // place inside is about 0.491, and going down about -0.447. The later checks against 0.4 leave
    // room for that shortfall, which stays below one step. 600 frames cover nearly 47 units,
    // enough for dozens of turns.
    const std::vector<float> path = SidewaysPath(5.0f, 0.1f, 5.0f, 600);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (float x : path) {
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_LE(highest, 0.5f);
    EXPECT_GE(lowest, -0.5f);
    EXPECT_GT(highest, 0.4f);  // and it does travel the band
    EXPECT_LT(lowest, -0.4f);
}

TEST(SpawnableMovement, ForwardAndSidewaysMoversWaitForTheTriggerButHoldTheirPlace)
{
    level_test::LevelTestWorld env;
    env.Host(Definition(9.0f));  // band |x| <= 2.5
    auto& mover = env.BuildComponent<Spawnable>(Node("Mover", {1.0f, 0.0f, 20.0f}));
    mover.SetStoredDatas({{"XMove", "True"}, {"XMoveSpeed", "2"}, {"ZMove", "True"}, {"ZMoveSpeed", "4"}});

    // Until the trigger, a mover with ZMove on writes its saved x and z back every frame, so the
    // push to x 3 and z 25 is undone. Height is not part of this, and the pushed y of 1 stays.
    mover.GetTransform().SetPosition({3.0f, 1.0f, 25.0f});  // pushed by something else
    env.World().Tick(k_ExactDt);
    EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(1.0f, 1.0f, 20.0f)) << "written back, y kept";

    env.World().Tick(k_ExactDt);
    EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(1.0f, 1.0f, 20.0f)) << "still waiting";

    // CheckZMove is the trigger and frees both axes together. In 32 frames, half a second, z goes
    // from 20 to 22 and x from 1 to 2, still inside the band of 2.5, so no turn disturbs the sum.
    mover.CheckZMove();
    for (int i = 0; i < 32; ++i) {
        env.World().Tick(k_ExactDt);
    }
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().z, 22.0f);  // 4 per second for half a second
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().x, 2.0f);   // 2 per second across
}

TEST(SpawnableMovement, ForwardOnlyMoversGoAlongPlusZOnceTriggeredAndStopMoveEndsIt)
{
    level_test::LevelTestWorld env;
    // No level is hosted here: forward movement needs neither a band nor a definition.
    auto& mover = env.BuildComponent<Spawnable>(Node("Mover", {0.0f, 0.0f, 5.0f}, {{"m_ZMove", true}}));
    for (int i = 0; i < 64; ++i) {
        env.World().Tick(k_ExactDt);
    }
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().z, 5.0f);
    mover.CheckZMove();
    for (int i = 0; i < 64; ++i) {
        env.World().Tick(k_ExactDt);
    }
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().z, 9.0f);  // default speed 4
    // After StopMove the object can be placed at z 30 and stays there, unlike a mover still
    // waiting for its trigger, which would be put back.
    mover.StopMove();
    mover.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    env.World().Tick(k_ExactDt);
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().z, 30.0f) << "a stopped object is left alone";
}

TEST(SpawnableMovement, EnablingAgainRestartsFromTheCurrentPlaceAndKeepsTheDirection)
{
    level_test::LevelTestWorld env;
    env.Host(Definition(5.0f));
    auto& mover = env.BuildComponent<Spawnable>(Node("Mover", {0.375f, 0.0f, 0.0f}, {{"m_XMove", true}, {"m_XMoveSpeed", 8.0}}));
    env.World().Tick(k_ExactDt);
    env.World().Tick(k_ExactDt);  // 0.5, then turned back to 0.375
    ASSERT_EQ(mover.XMoveDirection(), -1);

    // Switching the object off and on makes it take its current place as the new start; without
    // that it would jump back to the old one. The direction survives: from -0.25 a step of -0.125
    // gives -0.375, where a direction reset to +1 would give -0.125.
    mover.GetObject().SetActive(false);
    mover.GetTransform().SetPosition({-0.25f, 0.0f, 3.0f});
    mover.GetObject().SetActive(true);
    env.World().Tick(k_ExactDt);

    EXPECT_FLOAT_EQ(mover.GetTransform().Position().x, -0.375f);
    EXPECT_FLOAT_EQ(mover.GetTransform().Position().z, 3.0f);
    // The saved position is where the object was when enabled. Sideways movement does not carry it
    // along.
    EXPECT_EQ(mover.SavedPosition(), glm::vec3(-0.25f, 0.0f, 3.0f));
}

// ---- Creation ------------------------------------------------------------------------------

TEST(SpawnableCreation, JoinsTheRegisteredLevelKeepingItsWorldPose)
{
    level_test::LevelTestWorld env;
    Tallowgate::LevelManager& host = env.Host(Definition(7.0f));
    // The level is shifted before the object is built, so that local and world positions differ.
    // If joining kept the local position instead, the object would end up at z 103.
    host.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    auto& mover = env.BuildComponent<Spawnable>(Node("Mover", {1.0f, 2.0f, 3.0f}));

    EXPECT_EQ(mover.GetObject().Parent(), &host.GetObject());
    EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(mover.SavedPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(mover.XMoveHalfWidth(), 1.5f);  // 7 / 2 - 2

    // Without a level an object stays where it was made, with no sideways band.
    level_test::LevelTestWorld bare;
    auto& loose = bare.BuildComponent<Spawnable>(Node("Loose", {1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(loose.GetObject().Parent(), nullptr);
    EXPECT_FLOAT_EQ(loose.XMoveHalfWidth(), 0.0f);
}

// ---- Grid ----------------------------------------------------------------------------------

TEST(SpawnableGrid, SnapsXAndZToTheNearestStepHalfwayToEvenAndKeepsY)
{
    // Halves go to the even step: 2.5 to 2, 3.5 to 4 and -2.5 to -2. The position is divided by
    // the grid size first, so with a grid of 0.5 an x of 0.75 is 1.5 steps, rounds to 2 and gives
    // 1.0. The -0.0 matches a plain zero too, as the two compare equal.
    const struct {
        float gridSize;
        glm::vec3 from;
        glm::vec3 to;
    } cases[] = {
        {1.0f, {2.5f, 0.3f, 0.0f}, {2.0f, 0.3f, 0.0f}},
        {1.0f, {3.5f, 0.3f, 1.4f}, {4.0f, 0.3f, 1.0f}},
        {1.0f, {-2.5f, -1.0f, -0.5f}, {-2.0f, -1.0f, -0.0f}},
        {0.5f, {0.75f, 2.2f, 1.3f}, {1.0f, 2.2f, 1.5f}},
        {2.0f, {3.0f, 0.0f, 5.0f}, {4.0f, 0.0f, 4.0f}},
        // a grid of 0 or less is no grid
        {0.0f, {2.5f, 0.3f, 1.7f}, {2.5f, 0.3f, 1.7f}},
        {-1.0f, {2.5f, 0.3f, 1.7f}, {2.5f, 0.3f, 1.7f}},
    };
    for (const auto& c : cases) {
        level_test::LevelTestWorld env;
        auto& mover = env.BuildComponent<Spawnable>(Node("Mover", c.from));
        // The definition is given directly, with no level hosted, so SnapToGrid is tested apart
        // from the authoring path. It must update the saved position together with the transform.
        mover.SetLevelDefinition(Definition(5.0f, c.gridSize));
        mover.SnapToGrid();
        EXPECT_EQ(mover.GetTransform().Position(), c.to) << "grid " << c.gridSize << ", x " << c.from.x;
        EXPECT_EQ(mover.SavedPosition(), c.to) << "grid " << c.gridSize << ", x " << c.from.x;
    }
}

TEST(SpawnableGrid, NoSnapWithoutADefinitionOrForAnObjectThatDoesNotSnap)
{
    level_test::LevelTestWorld env;
    auto& noDefinition = env.BuildComponent<Spawnable>(Node("A", {2.5f, 0.0f, 0.0f}));
    noDefinition.SetLevelDefinition(nullptr);
    noDefinition.SnapToGrid();
    EXPECT_FLOAT_EQ(noDefinition.GetTransform().Position().x, 2.5f);

    // The object's own flag turns snapping off. The check that it still has a definition matters:
    // without one it would not snap either, and the test would pass for the wrong reason.
    auto& fixed = env.BuildComponent<Spawnable>(Node("B", {2.5f, 0.0f, 0.0f}, {{"m_SnapToGrid", false}}));
    fixed.SetLevelDefinition(Definition());
    fixed.SetLevelDefinition(nullptr);  // keeps the one it has
    ASSERT_NE(fixed.GetLevelDefinition(), nullptr);
    fixed.SnapToGrid();
    EXPECT_FLOAT_EQ(fixed.GetTransform().Position().x, 2.5f);
}

// ---- Authoring -----------------------------------------------------------------------------

TEST(SpawnableAuthoring, ObjectsTakeTheLevelsDefinitionSnapAndFollowEditsWithoutMoving)
{
    level_test::LevelTestWorld env;
    const auto definition = Definition(5.0f, 1.0f);
    // The second argument puts the level in authoring mode, in which objects take its definition
    // and snap as soon as they are enabled: 2.4 goes to 2 and 7.6 to 8.
    env.Host(definition, true);
    auto& placed = env.BuildComponent<Spawnable>(
        Node("Placed", {2.4f, 0.5f, 7.6f}, {{"m_XMove", true}, {"m_ZMove", true}}));
    // Triggered on purpose, so that the ten still frames below come from authoring mode and not
    // from a mover waiting for its trigger.
    placed.CheckZMove();

    EXPECT_EQ(placed.GetLevelDefinition(), definition);
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(2.0f, 0.5f, 8.0f)) << "snapped on enable";

    env.Tick(10);
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(2.0f, 0.5f, 8.0f)) << "no run movement while authored";

    // Someone drags it and scales it: the new place is saved and snapped.
    placed.GetTransform().SetPosition({-3.3f, 1.0f, 12.5f});
    placed.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    env.Tick();
    // -3.3 rounds to -3, and 12.5 lies halfway and goes to the even 12. The new scale is kept as
    // it was set.
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(-3.0f, 1.0f, 12.0f));
    EXPECT_EQ(placed.SavedPosition(), glm::vec3(-3.0f, 1.0f, 12.0f));
    EXPECT_EQ(placed.GetTransform().LocalScale(), glm::vec3(2.0f));

    // A finer grid re-snaps the saved place at the next frame.
    definition->GridSize = 0.25f;
    placed.GetTransform().SetPosition({-3.3f, 1.0f, 12.4f});
    // In steps of 0.25, -3.3 is -13.2 steps and rounds to -13, giving -3.25; 12.4 is 49.6 steps
    // and rounds to 50, giving 12.5.
    env.Tick();  // a drag first: saved as -3.3, 12.4 and snapped to the new grid
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(-3.25f, 1.0f, 12.5f));

    // The shared definition is edited in place and the object is not touched, so the change of
    // grid size alone has to cause the snap. With steps of 2, x is nearest to -4 and z to 12.
    definition->GridSize = 2.0f;
    env.Tick();
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(-4.0f, 1.0f, 12.0f)) << "grid changed, no drag";
}

TEST(SpawnableAuthoring, ALevelThatDoesNotSnapKeepsDraggedObjectsWhereTheyAreDropped)
{
    level_test::LevelTestWorld env;
    const auto definition = Definition(5.0f, 1.0f);
    // This is the level's switch, separate from the object's m_SnapToGrid, which stays on here.
    // Dragging must still save the new place, just without rounding it.
    definition->SnapToGrid = false;
    env.Host(definition, true);
    auto& placed = env.BuildComponent<Spawnable>(Node("Placed", {2.0f, 0.0f, 3.0f}));
    env.Tick();
    placed.GetTransform().SetPosition({2.4f, 0.0f, 3.3f});
    env.Tick();
    EXPECT_EQ(placed.GetTransform().Position(), glm::vec3(2.4f, 0.0f, 3.3f));
    EXPECT_EQ(placed.SavedPosition(), glm::vec3(2.4f, 0.0f, 3.3f));
}

}  // namespace
