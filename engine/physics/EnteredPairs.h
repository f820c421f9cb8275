// The trigger pairs whose enter was sent and whose exit is still to come, with the sides that
// heard the enter. Each collider keeps a list of its own pairs, so finding a pair walks the
// shorter list of its two colliders and a collider leaving the physics ends its pairs without
// a look at anyone else's: a run with many times the bullets costs in line with their number.
// Entries are pooled, so once warm nothing here allocates.
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class EnteredPairs {
public:
    // A pair whose enter went out, and to which sides, so that exactly those hear the exit.
    struct Entry {
        ContactPair Pair;
        bool ToA = false;
        bool ToB = false;
    };

    EnteredPairs();

    // Starts tracking `pair` with no side told yet; a pair tracked already keeps its entry.
    Entry& Add(const ContactPair& pair);
    // The entry of `pair`, or nullptr when it is not tracked.
    [[nodiscard]] Entry* Find(const ContactPair& pair);
    // Stops tracking `pair`; appends its entry to `out` if it was tracked. True if it was.
    bool Take(const ContactPair& pair, std::vector<Entry>& out);
    // Stops tracking every pair of collider `id`; appends their entries to `out` in pair order.
    void TakeAllOf(ColliderId id, std::vector<Entry>& out);

    // Pairs tracked now.
    [[nodiscard]] std::size_t Size() const { return m_Size; }

private:
    static constexpr std::uint32_t k_None = UINT32_MAX;

    // An entry linked into the lists of both its colliders: side 0 is A's list, side 1 is B's.
    struct Node {
        Entry Value;
        std::uint32_t Next[2] = {k_None, k_None};
        std::uint32_t Prev[2] = {k_None, k_None};
    };

    // One collider's list, by the index of its handle.
    struct List {
        std::uint32_t Head = k_None;
        std::uint32_t Count = 0;
    };

    [[nodiscard]] static int SideOf(const Node& node, std::uint32_t colliderIndex)
    {
        return node.Value.Pair.A.Index == colliderIndex ? 0 : 1;
    }
    [[nodiscard]] std::uint32_t FindNode(const ContactPair& pair) const;
    List& ListOf(std::uint32_t colliderIndex);
    void Link(std::uint32_t node, std::uint32_t colliderIndex);
    void Unlink(std::uint32_t node, std::uint32_t colliderIndex);
    void Release(std::uint32_t node);

    std::vector<Node> m_Nodes;
    std::vector<std::uint32_t> m_FreeNodes;
    std::vector<List> m_Lists;
    std::size_t m_Size = 0;
};

}  // namespace engine
