// Ref<T>: the only way to keep a scene object or component beyond the current call. It reads
// as absent (nullptr) once its object has been destroyed.
#pragma once

#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null ref converts from nullptr like a pointer
    Ref(T* object) : m_Id(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit like a pointer
    Ref(T& object) : m_Id(object.Id()) {}                          // NOLINT

    template <typename U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : m_Id(other.Id())  // NOLINT: derived converts to base
    {
    }

    // The object, or nullptr once it has been destroyed.
    [[nodiscard]] T* Get() const { return static_cast<T*>(Object::Resolve(m_Id)); }
    // The object when it exists and is not about to be destroyed at the end of this frame.
    [[nodiscard]] T* GetLive() const
    {
        T* object = Get();
        return object && !object->IsDestroyRequested() ? object : nullptr;
    }
    [[nodiscard]] ObjectId Id() const { return m_Id; }
    [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { m_Id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_Id == b.m_Id; }

private:
    ObjectId m_Id;
};

}  // namespace engine
