#include "engine/core/Object.h"

#include <cstddef>
#include <vector>

namespace engine {

namespace {

// The slot table. Freed slots are reused with a bumped generation, so stale handles never
// see the new occupant.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so index 0 never resolves
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object()
{
    Registry& r = GetRegistry();
    std::uint32_t index = 0;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = this;
    m_Id = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object()
{
    Registry& r = GetRegistry();
    Slot& slot = r.slots[m_Id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    r.freeSlots.push_back(m_Id.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id)
{
    const Registry& r = GetRegistry();
    if (id.index == 0 || id.index >= r.slots.size()) {
        return nullptr;
    }
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount()
{
    return GetRegistry().live;
}

}  // namespace engine
