// The entered trigger pairs: found from either collider's list, taken one by one as they stop
// touching, and all at once, in pair order, when a collider leaves the physics.
#include "engine/physics/EnteredPairs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using engine::ColliderId;
using engine::ContactPair;
using engine::EnteredPairs;

ContactPair PairOf(ColliderId a, ColliderId b)
{
    return a < b ? ContactPair{a, b, a.Index, b.Index} : ContactPair{b, a, b.Index, a.Index};
}

std::vector<ContactPair> PairsIn(const std::vector<EnteredPairs::Entry>& entries)
{
    std::vector<ContactPair> pairs;
    for (const EnteredPairs::Entry& entry : entries) {
        pairs.push_back(entry.Pair);
    }
    return pairs;
}

// A gate touched by a crowd of bullets, and a bullet touching two gates: what leaves with
// the gate is every pair of the gate, in pair order, and nothing else.
TEST(EnteredPairsTest, AColliderLeavingTakesExactlyItsPairsInPairOrder)
{
    const ColliderId gate{7, 1};
    const ColliderId otherGate{2, 3};
    const std::vector<ColliderId> bullets{{9, 1}, {1, 2}, {4, 1}, {12, 5}};
    EnteredPairs entered;
    for (ColliderId bullet : bullets) {
        entered.Add(PairOf(gate, bullet)).ToA = true;
    }
    entered.Add(PairOf(otherGate, bullets[0]));
    ASSERT_EQ(entered.Size(), 5u);

    std::vector<EnteredPairs::Entry> out;
    entered.TakeAllOf(gate, out);
    EXPECT_EQ(PairsIn(out), (std::vector<ContactPair>{PairOf(gate, {1, 2}), PairOf(gate, {4, 1}),
                                                       PairOf(gate, {9, 1}), PairOf(gate, {12, 5})}));
    for (const EnteredPairs::Entry& entry : out) {
        EXPECT_TRUE(entry.ToA) << "the sides told go with the entry";
    }
    EXPECT_EQ(entered.Size(), 1u);
    EXPECT_NE(entered.Find(PairOf(otherGate, bullets[0])), nullptr);
    EXPECT_EQ(entered.Find(PairOf(gate, bullets[0])), nullptr);
}

// A pooled slot serves a new collider under a new generation: the old collider's pair is
// neither found for the new one nor taken with it.
TEST(EnteredPairsTest, AHandleOfAnotherGenerationIsAnotherCollider)
{
    const ColliderId gate{3, 1};
    const ColliderId oldBullet{5, 1};
    const ColliderId newBullet{5, 2};
    EnteredPairs entered;
    entered.Add(PairOf(gate, oldBullet));
    EXPECT_EQ(entered.Find(PairOf(gate, newBullet)), nullptr);

    std::vector<EnteredPairs::Entry> out;
    EXPECT_FALSE(entered.Take(PairOf(gate, newBullet), out));
    entered.TakeAllOf(newBullet, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(entered.Size(), 1u);
}

TEST(EnteredPairsTest, AddingATrackedPairKeepsItsEntry)
{
    EnteredPairs entered;
    const ContactPair pair = PairOf({1, 1}, {2, 1});
    entered.Add(pair).ToB = true;
    EXPECT_TRUE(entered.Add(pair).ToB);
    EXPECT_EQ(entered.Size(), 1u);
}

// Many colliders entering and leaving in a random order, checked against a plain map after
// every step: the lists of both sides stay linked right through reuse of pooled entries.
TEST(EnteredPairsTest, StaysInStepWithAPlainMapThroughManyChanges)
{
    constexpr std::uint32_t k_Colliders = 24;
    constexpr int k_Operations = 20000;
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::uint32_t> pick(0, k_Colliders - 1);
    std::uniform_int_distribution<int> action(0, 9);
    std::vector<std::uint32_t> generation(k_Colliders, 1);
    const auto idOf = [&](std::uint32_t index) { return ColliderId{index, generation[index]}; };

    EnteredPairs entered;
    std::map<std::pair<ColliderId, ColliderId>, bool> model;  // pair -> ToA
    for (int step = 0; step < k_Operations; ++step) {
        const std::uint32_t x = pick(random);
        std::uint32_t y = pick(random);
        if (y == x) {
            y = (x + 1) % k_Colliders;
        }
        const ContactPair pair = PairOf(idOf(x), idOf(y));
        const int what = action(random);
        if (what < 5) {
            const bool toA = (step % 2) == 0;
            const bool isNew = model.find({pair.A, pair.B}) == model.end();
            EnteredPairs::Entry& entry = entered.Add(pair);
            if (isNew) {
                entry.ToA = toA;
                model[{pair.A, pair.B}] = toA;
            }
        } else if (what < 9) {
            std::vector<EnteredPairs::Entry> out;
            const bool taken = entered.Take(pair, out);
            const auto it = model.find({pair.A, pair.B});
            ASSERT_EQ(taken, it != model.end()) << "step " << step;
            if (taken) {
                ASSERT_EQ(out.size(), 1u);
                EXPECT_EQ(out[0].ToA, it->second) << "step " << step;
                model.erase(it);
            }
        } else {
            const ColliderId leaving = idOf(x);
            std::vector<EnteredPairs::Entry> out;
            entered.TakeAllOf(leaving, out);
            std::vector<ContactPair> expected;
            for (auto it = model.begin(); it != model.end();) {
                if (it->first.first == leaving || it->first.second == leaving) {
                    expected.push_back({it->first.first, it->first.second});
                    it = model.erase(it);
                } else {
                    ++it;
                }
            }
            ASSERT_EQ(PairsIn(out), expected) << "step " << step;
            ++generation[x];  // its slot comes back as a new collider
        }
        ASSERT_EQ(entered.Size(), model.size()) << "step " << step;
    }
    for (const auto& [key, toA] : model) {
        const EnteredPairs::Entry* entry = entered.Find({key.first, key.second});
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ToA, toA);
    }
}

}  // namespace
