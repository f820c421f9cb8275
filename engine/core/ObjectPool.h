// A generic reusable-object pool with a factory. Items are handed out by a rotating cursor
// and given back; the pool grows without limit when every item is in use. Once warm,
// handing out and giving back allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// The pool's log line, written once in ObjectPool.cpp rather than in every pool type.
void LogPoolEntryLost(std::string_view pool, std::size_t index);
}  // namespace detail

// `T` is a cheap handle (an id, a reference handle); `Hash` and `Equal` must keep working
// for items that are no longer alive, since the pool still has to recognise them.
template <typename T, typename Hash = std::hash<T>, typename Equal = std::equal_to<T>>
class ObjectPool {
public:
    // Makes one new item (the pool owns what it returns).
    using Factory = std::function<T()>;
    // Whether an item still exists; an item destroyed behind the pool's back is never
    // handed out again but replaced through the factory.
    using AliveCheck = std::function<bool(const T&)>;

    // Creates `initialSize` items at once (none when it is 0 or less); `name` is for log lines.
    ObjectPool(Factory factory, int initialSize, AliveCheck isAlive = {}, std::string name = "ObjectPool")
        : m_Factory(std::move(factory)), m_IsAlive(std::move(isAlive)), m_Name(std::move(name))
    {
        const std::size_t size = initialSize > 0 ? static_cast<std::size_t>(initialSize) : 0;
        m_Entries.reserve(size);
        m_Lookup.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            Append();
        }
    }

    // Hands out the next free item after the cursor's entry, wrapping round; the cursor then
    // rests on it. When every entry is in use a new item is made and appended, and the cursor
    // stays where it was.
    [[nodiscard]] T Get()
    {
        const std::size_t count = m_Entries.size();
        for (std::size_t tried = 0; tried < count; ++tried) {
            m_Cursor = (m_Cursor + 1) % count;
            if (!Alive(m_Entries[m_Cursor].Item)) {
                Replace(m_Cursor);
            }
            if (!m_Entries[m_Cursor].InUse) {
                return Take(m_Cursor);
            }
        }
        return Take(Append());
    }

    // Gives `item` back. False when it is not one of this pool's items in use; an item that
    // was destroyed meanwhile frees its entry (to be replaced when the cursor reaches it)
    // and also reports false, since there is nothing left to give back.
    bool Release(const T& item)
    {
        const auto found = m_Lookup.find(item);
        if (found == m_Lookup.end() || !m_Entries[found->second].InUse) {
            return false;
        }
        m_Entries[found->second].InUse = false;
        --m_UsedCount;
        return Alive(item);
    }

    // Number of entries, used or not.
    [[nodiscard]] int Count() const { return static_cast<int>(m_Entries.size()); }
    // Number of entries handed out.
    [[nodiscard]] int CountUsedItems() const { return m_UsedCount; }
    // Every item, used or not, in entry order (a new array).
    [[nodiscard]] std::vector<T> Items() const
    {
        std::vector<T> items;
        items.reserve(m_Entries.size());
        for (const Entry& entry : m_Entries) {
            items.push_back(entry.Item);
        }
        return items;
    }
    // Whether `item` is one of this pool's items.
    [[nodiscard]] bool Contains(const T& item) const { return m_Lookup.contains(item); }
    // Whether `item` is one of this pool's items and handed out.
    [[nodiscard]] bool IsInUse(const T& item) const
    {
        const auto found = m_Lookup.find(item);
        return found != m_Lookup.end() && m_Entries[found->second].InUse;
    }
    // How often `item` has been handed out (0 for an unknown item). A caller that remembers
    // this can tell later whether the item has been handed out again meanwhile.
    [[nodiscard]] std::uint64_t HandOutCount(const T& item) const
    {
        const auto found = m_Lookup.find(item);
        return found == m_Lookup.end() ? 0 : m_Entries[found->second].HandOuts;
    }
    // The entry index the next search starts after.
    [[nodiscard]] int Cursor() const { return static_cast<int>(m_Cursor); }

private:
    struct Entry {
        T Item;
        bool InUse = false;
        std::uint64_t HandOuts = 0;
    };

    [[nodiscard]] bool Alive(const T& item) const { return !m_IsAlive || m_IsAlive(item); }

    std::size_t Append()
    {
        const std::size_t index = m_Entries.size();
        m_Entries.push_back(Entry{m_Factory(), false, 0});
        m_Lookup.emplace(m_Entries.back().Item, index);
        return index;
    }

    // Someone destroyed the entry's item: make a fresh one in its place.
    void Replace(std::size_t index)
    {
        Entry& entry = m_Entries[index];
        detail::LogPoolEntryLost(m_Name, index);
        if (entry.InUse) {
            --m_UsedCount;
        }
        m_Lookup.erase(entry.Item);
        entry = Entry{m_Factory(), false, entry.HandOuts};
        m_Lookup.emplace(entry.Item, index);
    }

    T Take(std::size_t index)
    {
        Entry& entry = m_Entries[index];
        entry.InUse = true;
        ++entry.HandOuts;
        ++m_UsedCount;
        return entry.Item;
    }

    Factory m_Factory;
    AliveCheck m_IsAlive;
    std::string m_Name;
    std::vector<Entry> m_Entries;
    // Every item (handed out or not) to its entry; filled as items are made, so handing out
    // and giving back never allocate.
    std::unordered_map<T, std::size_t, Hash, Equal> m_Lookup;
    std::size_t m_Cursor = 0;
    int m_UsedCount = 0;
};

}  // namespace engine
