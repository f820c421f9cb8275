// The base of everything a handle can point at (scene objects and components). Every live
// object has a slot in one process-wide table; a handle keeps the slot's index and
// generation, so it reads as absent once the object is gone.
#pragma once

#include <cstdint>

namespace engine {

// Index and generation of a slot; generation 0 is never live, so {} is the null id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return generation == 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] ObjectId Id() const { return m_Id; }
    // True once destruction was asked for; the object still exists until the end of the frame.
    [[nodiscard]] bool IsDestroyRequested() const { return m_DestroyRequested; }

    // The live object in slot `id`, or nullptr when it has been destroyed.
    [[nodiscard]] static Object* Resolve(ObjectId id);
    // How many objects are alive (tests and leak checks).
    [[nodiscard]] static std::size_t LiveCount();

protected:
    Object();

private:
    friend class World;
    friend class SceneObject;
    void MarkDestroyRequested() { m_DestroyRequested = true; }

    ObjectId m_Id;
    bool m_DestroyRequested = false;
};

}  // namespace engine
