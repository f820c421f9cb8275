// The key scheme of objects made of parts (a pair of gates): writing each part's keys with
// its index, and handing each index's pairs to its part on reading.
#include "game/level/CompositeStoredData.h"

#include "game/level/Spawnable.h"
#include "game/level/StoredDataError.h"
#include "tests/game/level/LevelTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tallowgate::CompositeStoredData;
using Tallowgate::Spawnable;
using Tallowgate::SpawnableObjectData;
using Tallowgate::StoredDataError;
using Data = std::vector<SpawnableObjectData>;

// Checks how stored key/value pairs are spread over the parts of a composite object and collected
// again. Writing puts the object's own pairs first and then each part's pairs, with the part's
// array position added after an underscore. Reading goes the other way: the pairs are split into
// groups by that index, and a group goes to the part at the same position, with the suffix
// removed. The error test covers suffixes that cannot be read as an index, and the last test joins
// both directions in a round trip.
TEST(CompositeStoredData, WritesTheOwnKeysThenEachPartsKeysWithItsIndex)
{
    level_test::LevelTestWorld env;
    auto& left = env.BuildComponent<Spawnable>({{"name", "Left"}, {"components", {{{"type", "Spawnable"}, {"m_XMove", true}}}}});
    auto& right = env.BuildComponent<Spawnable>(
        {{"name", "Right"}, {"components", {{{"type", "Spawnable"}, {"m_ZMoveSpeed", 2.5}}}}});
    const Spawnable* parts[] = {&left, &right};

    const Data written = CompositeStoredData::Write({{"XMove", "False"}}, parts);

    const Data expected = {
        {"XMove", "False"},
        {"XMove_0", "True"}, {"XMoveSpeed_0", "5"}, {"ZMove_0", "False"}, {"ZMoveSpeed_0", "4"},
        {"XMove_1", "False"}, {"XMoveSpeed_1", "5"}, {"ZMove_1", "False"}, {"ZMoveSpeed_1", "2.5"},
    };
    // The whole lists are compared, so order counts as well as content. Fields the test did not
    // set are written too, such as XMoveSpeed 5 and ZMove False.
    EXPECT_EQ(written, expected);
    EXPECT_EQ(CompositeStoredData::ComposeKey("Value", 12), "Value_12");
}

// Groups come in the order their index first appears, not sorted: Value_1 ahead of Type_0 gives
// group 1, then group 0. A key without an underscore belongs to no group, and inside a group the
// keys have lost their suffix.
TEST(CompositeStoredData, GroupsPairsByIndexInTheOrderTheIndicesAppear)
{
    const struct {
        const char* name;
        Data datas;
        std::vector<CompositeStoredData::Part> expected;
    } cases[] = {
        {"own keys stay out", {{"XMove", "True"}, {"Value", "3"}}, {}},
        {"two parts", {{"Value_1", "5"}, {"Type_0", "Damage"}, {"Value_0", "2"}},
         {{1, {{"Value", "5"}}}, {0, {{"Type", "Damage"}, {"Value", "2"}}}}},
        {"more than one _ is skipped", {{"XMove_Speed_0", "3"}, {"Value_0", "1"}}, {{0, {{"Value", "1"}}}}},
        {"a repeated key stays in order", {{"Value_0", "1"}, {"Value_0", "2"}},
         {{0, {{"Value", "1"}, {"Value", "2"}}}}},
    };
    for (const auto& c : cases) {
        const auto parts = CompositeStoredData::SplitParts(c.datas, "Pair");
        // The sizes must match before the loop below indexes both lists with the same i.
        ASSERT_EQ(parts.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].Index, c.expected[i].Index) << c.name;
            EXPECT_EQ(parts[i].Datas, c.expected[i].Datas) << c.name;
        }
    }
}

// Blanks and fractions are refused as well as letters. The valid XMove pair in front shows that
// the error names the pair at fault, not the first one.
TEST(CompositeStoredData, AnIndexThatIsNoWholeNumberNamesObjectKeyAndValue)
{
    for (const char* key : {"Value_x", "Value_", "Value_1.5", "Value_ 1"}) {
        try {
            (void)CompositeStoredData::SplitParts({{"XMove", "True"}, {key, "7"}}, "DoubleGates (3)");
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the next key.
            ADD_FAILURE() << key << " was accepted";
        } catch (const StoredDataError& e) {
            EXPECT_EQ(e.Object(), "DoubleGates (3)");
            EXPECT_EQ(e.Key(), key);
            EXPECT_EQ(e.Value(), "7");
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
}

// An index with no matching part is no error, unlike an index that is not a number: -1 parses as a
// whole number and is then ignored.
TEST(CompositeStoredData, EachPartReadsItsOwnGroupAndGroupsWithoutAPartAreIgnored)
{
    level_test::LevelTestWorld env;
    auto& only = env.BuildComponent<Spawnable>({{"name", "Gate"}, {"components", {{{"type", "Spawnable"}}}}});
    Spawnable* parts[] = {&only};

    // One gate: the _1 group (a second gate's) and a negative index change nothing.
    CompositeStoredData::ApplyParts({{"XMove", "True"}, {"ZMoveSpeed_0", "9"}, {"XMove_1", "True"},
                                     {"XMoveSpeed_-1", "1"}, {"XMove_Speed_0", "True"}},
                                    parts, "Pair");

    EXPECT_FALSE(only.XMove());  // neither the pair's own key nor another part's reached it
    EXPECT_FLOAT_EQ(only.ZMoveSpeed(), 9.0f);
    // Still the starting 5; the pair with index -1 would have made it 1.
    EXPECT_FLOAT_EQ(only.XMoveSpeed(), 5.0f);
}

// Part A differs from the defaults only in its X fields and part B only in its Z fields, so
// swapped or merged groups would show up in the comparison.
TEST(CompositeStoredData, WrittenDataReadsBackIntoFreshParts)
{
    level_test::LevelTestWorld env;
    const auto make = [&](const char* name, engine::Json fields) -> Spawnable& {
        fields["type"] = "Spawnable";
        return env.BuildComponent<Spawnable>({{"name", name}, {"components", {fields}}});
    };
    Spawnable& a = make("A", {{"m_XMove", true}, {"m_XMoveSpeed", 4.5}});
    Spawnable& b = make("B", {{"m_ZMove", true}, {"m_ZMoveSpeed", 0.25}});
    const Spawnable* written[] = {&a, &b};
    const Data datas = CompositeStoredData::Write({}, written);

    Spawnable& c = make("C", {});
    Spawnable& d = make("D", {});
    Spawnable* read[] = {&c, &d};
    CompositeStoredData::ApplyParts(datas, read, "Pair");

    EXPECT_EQ(c.GetStoredDatas(), a.GetStoredDatas());
    EXPECT_EQ(d.GetStoredDatas(), b.GetStoredDatas());
}

}  // namespace
