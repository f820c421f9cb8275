// Who a tween belongs to. A scene object is named by its ObjectId: the tween checks it every
// step and stops, without touching it, once it is destroyed. A component's tweens belong to
// its scene object (so "every tween on the badge" finds the badge's fades too) and are also
// guarded by the component, in case it is destroyed alone. Anything else (a material) is
// named by its address as a key, optionally guarded by whatever owns it.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

struct TweenTarget {
    ObjectId Object;            // identity and life of the target; null for a key target
    const void* Key = nullptr;  // identity of a target that is no engine object
    ObjectId Guard;             // a further object the tween writes into; it stops when this is gone

    // A scene object, or another engine object that is no component.
    [[nodiscard]] static TweenTarget Of(const engine::Object& object) { return {object.Id(), nullptr, {}}; }
    // A component: its scene object, guarded by the component itself.
    [[nodiscard]] static TweenTarget Of(const Component& part) { return {part.GetObject().Id(), nullptr, part.Id()}; }
    // A transform belongs to its scene object.
    [[nodiscard]] static TweenTarget Of(const Transform& transform) { return Of(transform.Owner()); }
    // Any other thing by its address; `guard` is the object whose destruction ends the tween.
    [[nodiscard]] static TweenTarget ByKey(const void* key, ObjectId guard = {}) { return {{}, key, guard}; }

    [[nodiscard]] bool IsNone() const { return Object.IsNull() && Key == nullptr; }
    // True when a tween of this target is meant by `query`: by key when the query has one,
    // otherwise by object.
    [[nodiscard]] bool Matches(const TweenTarget& query) const
    {
        if (query.Key != nullptr) {
            return Key == query.Key;
        }
        return !query.Object.IsNull() && Object == query.Object;
    }
    // True once the target or its guard has been destroyed.
    [[nodiscard]] bool IsGone() const { return IsDead(Object) || IsDead(Guard); }

private:
    [[nodiscard]] static bool IsDead(ObjectId id) { return !id.IsNull() && engine::Object::Resolve(id) == nullptr; }
};

}  // namespace engine
