// Who a tween belongs to. A scene object or component is named by its ObjectId: the tween
// checks it every step and stops, without touching it, once it is destroyed. Anything else
// (a material, a canvas group's alpha held by the UI) is named by its address as a key,
// optionally guarded by the ObjectId of whatever owns it.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {

struct TweenTarget {
    ObjectId Object;              // checked every step; null: nothing to check
    const void* Key = nullptr;    // identity of a target that is no Object

    // A scene object, a component, or any other engine Object.
    [[nodiscard]] static TweenTarget Of(const engine::Object& object) { return {object.Id(), nullptr}; }
    // A transform belongs to its scene object: its tweens stop with the object.
    [[nodiscard]] static TweenTarget Of(const Transform& transform) { return Of(transform.Owner()); }
    // Any other thing by its address; `guard` is the object whose destruction ends the tween.
    [[nodiscard]] static TweenTarget ByKey(const void* key, ObjectId guard = {}) { return {guard, key}; }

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
    // True once the guarding object has been destroyed.
    [[nodiscard]] bool IsGone() const { return !Object.IsNull() && engine::Object::Resolve(Object) == nullptr; }
};

}  // namespace engine
