// What touched a track object: a bullet still in flight, or the runner (its own collider or
// one of the guns it carries, which are tagged like it). Gates, obstacles, pickups and the
// finish line all sort their trigger contacts this way.
#pragma once

#include "game/core/Constant.h"
#include "game/runner/Bullet.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Tallowgate {

// The bullet behind `collider` while it flies; null for anything else, and for a bullet
// whose flight already ended this step (it must harm nothing more).
[[nodiscard]] inline Bullet* FlyingBulletOf(const engine::Collider& collider)
{
    if (!collider.CompareTag(Constant::Tag::Bullet)) {
        return nullptr;
    }
    Bullet* bullet = collider.GetObject().GetComponent<Bullet>();
    return bullet != nullptr && bullet->IsActive() ? bullet : nullptr;
}

// True for the runner and what it carries.
[[nodiscard]] inline bool IsRunner(const engine::Collider& collider)
{
    return collider.CompareTag(Constant::Tag::Player);
}

}  // namespace Tallowgate
