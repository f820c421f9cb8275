// The dictionary of the save records: 32-bit integer keys kept in the order they were first
// added (the order of the members in the save file), with references that stay valid while
// entries are added, so a record handed out by GetGunSaveData can be kept and changed.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tallowgate {

template <class V>
class SaveDictionary {
public:
    // True when `key` has an entry (which may itself be an empty optional).
    [[nodiscard]] bool Contains(int key) const { return m_Values.contains(key); }

    // The entry of `key`, or null when there is none.
    [[nodiscard]] V* Find(int key)
    {
        const auto found = m_Values.find(key);
        return found == m_Values.end() ? nullptr : &found->second;
    }
    [[nodiscard]] const V* Find(int key) const
    {
        const auto found = m_Values.find(key);
        return found == m_Values.end() ? nullptr : &found->second;
    }

    // The entry of `key`, first added at the end with a default value when absent.
    V& operator[](int key)
    {
        const auto [entry, added] = m_Values.try_emplace(key);
        if (added) {
            m_Keys.push_back(key);
        }
        return entry->second;
    }

    // Inserts or overwrites; an overwritten key keeps its place.
    void Set(int key, V value) { (*this)[key] = std::move(value); }

    // Number of entries.
    [[nodiscard]] std::size_t Size() const { return m_Keys.size(); }

    // The keys in the order they were first added.
    [[nodiscard]] const std::vector<int>& Keys() const { return m_Keys; }

    // Same keys in the same order with equal values.
    [[nodiscard]] bool operator==(const SaveDictionary& other) const = default;

private:
    std::vector<int> m_Keys;
    std::unordered_map<int, V> m_Values;  // node based: references survive insertions
};

}  // namespace Tallowgate
