// The entered trigger pairs, in pooled nodes linked into a list per collider.
#include "engine/physics/EnteredPairs.h"

#include <algorithm>

namespace engine {

namespace {
// A crowded run's contacts fit from the start, so a new peak rarely allocates mid-run.
constexpr std::size_t k_ReservedPairs = 2048;
}  // namespace

// Reserving sets capacity only: the lists start with size zero and grow in ListOf as collider
// indices turn up.
EnteredPairs::EnteredPairs()
{
    m_Nodes.reserve(k_ReservedPairs);
    m_FreeNodes.reserve(k_ReservedPairs);
    m_Lists.reserve(k_ReservedPairs);  // one per collider slot: as many slots as pairs, to start with
}

// The returned reference points into m_Nodes, so a later Add that grows the pool can leave it
// dangling. Use it before adding another pair.
EnteredPairs::Entry& EnteredPairs::Add(const ContactPair& pair)
{
    if (const std::uint32_t found = FindNode(pair); found != k_None) {
        return m_Nodes[found].Value;
    }
    std::uint32_t node = 0;
    if (!m_FreeNodes.empty()) {
        node = m_FreeNodes.back();
        m_FreeNodes.pop_back();
        // A reused node still holds its last pair's told sides and links; the reset clears them.
        m_Nodes[node] = Node{};
    } else {
        node = static_cast<std::uint32_t>(m_Nodes.size());
        m_Nodes.emplace_back();
    }
    // The pair must be stored before linking, because SideOf reads it to pick which Next and Prev
    // to write.
    m_Nodes[node].Value.Pair = pair;
    Link(node, pair.A.Index);
    Link(node, pair.B.Index);
    ++m_Size;
    return m_Nodes[node].Value;
}

EnteredPairs::Entry* EnteredPairs::Find(const ContactPair& pair)
{
    const std::uint32_t node = FindNode(pair);
    return node == k_None ? nullptr : &m_Nodes[node].Value;
}

bool EnteredPairs::Take(const ContactPair& pair, std::vector<Entry>& out)
{
    const std::uint32_t node = FindNode(pair);
    if (node == k_None) {
        return false;
    }
    out.push_back(m_Nodes[node].Value);
    Release(node);
    return true;
}

// Lists are keyed by slot index alone, so each node is checked against the full handle before it
// is taken.
void EnteredPairs::TakeAllOf(ColliderId id, std::vector<Entry>& out)
{
    if (id.Index >= m_Lists.size()) {
        return;
    }
    const std::size_t first = out.size();
    std::uint32_t node = m_Lists[id.Index].Head;
    while (node != k_None) {
        const Node& current = m_Nodes[node];
        // Read before Release puts the node on the free list; only the current node is unlinked,
        // so the next one stays valid.
        const std::uint32_t next = current.Next[SideOf(current, id.Index)];
        if (current.Value.Pair.A == id || current.Value.Pair.B == id) {
            out.push_back(current.Value);
            Release(node);
        }
        node = next;
    }
    // Lists run newest first, hence the sort; it starts at `first` so entries already in `out`
    // keep their places.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const Entry& x, const Entry& y) { return x.Pair < y.Pair; });
}

// Walks the shorter of the two colliders' lists: a big trigger touched by a crowd (the
// floor of a zone) is found from the side of the one bullet.
std::uint32_t EnteredPairs::FindNode(const ContactPair& pair) const
{
    if (pair.A.Index >= m_Lists.size() || pair.B.Index >= m_Lists.size()) {
        return k_None;
    }
    // With 500 pairs on A and 1 on B, 500 <= 1 fails and B's single node is walked; a tie goes to
    // A.
    const std::uint32_t index =
        m_Lists[pair.A.Index].Count <= m_Lists[pair.B.Index].Count ? pair.A.Index : pair.B.Index;
    for (std::uint32_t node = m_Lists[index].Head; node != k_None;) {
        const Node& current = m_Nodes[node];
        if (current.Value.Pair == pair) {
            return node;
        }
        // The side is worked out per node, since one collider may be A in this pair and B in the
        // next.
        node = current.Next[SideOf(current, index)];
    }
    return k_None;
}

// Growing may move every List, so a reference from here holds only until the next call. Index 7 on
// an empty table makes eight lists.
EnteredPairs::List& EnteredPairs::ListOf(std::uint32_t colliderIndex)
{
    if (colliderIndex >= m_Lists.size()) {
        m_Lists.resize(static_cast<std::size_t>(colliderIndex) + 1);
    }
    return m_Lists[colliderIndex];
}

void EnteredPairs::Link(std::uint32_t node, std::uint32_t colliderIndex)
{
    List& list = ListOf(colliderIndex);
    Node& linked = m_Nodes[node];
    const int side = SideOf(linked, colliderIndex);
    linked.Prev[side] = k_None;
    linked.Next[side] = list.Head;
    if (list.Head != k_None) {
        Node& head = m_Nodes[list.Head];
        head.Prev[SideOf(head, colliderIndex)] = node;
    }
    list.Head = node;
    ++list.Count;
}

// The node must be in this collider's list. Its own links are left as they were, and Prev spares a
// walk to find the neighbour.
void EnteredPairs::Unlink(std::uint32_t node, std::uint32_t colliderIndex)
{
    List& list = m_Lists[colliderIndex];
    const Node& unlinked = m_Nodes[node];
    const int side = SideOf(unlinked, colliderIndex);
    const std::uint32_t prev = unlinked.Prev[side];
    const std::uint32_t next = unlinked.Next[side];
    if (prev != k_None) {
        Node& before = m_Nodes[prev];
        before.Next[SideOf(before, colliderIndex)] = next;
    } else {
        list.Head = next;
    }
    if (next != k_None) {
        Node& after = m_Nodes[next];
        after.Prev[SideOf(after, colliderIndex)] = prev;
    }
    --list.Count;
}

// The node's pair stays in place until Add reuses it, as both Unlink calls still need it to tell
// the sides apart.
void EnteredPairs::Release(std::uint32_t node)
{
    const ContactPair pair = m_Nodes[node].Value.Pair;
    Unlink(node, pair.A.Index);
    Unlink(node, pair.B.Index);
    m_FreeNodes.push_back(node);
    --m_Size;
}

}  // namespace engine
