// One pool of the pool manager as the scene's data describes it: the group name it is
// drawn by, the template its objects are made from, how many are made at once and where
// they are parented.
#pragma once

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace Tallowgate {

struct EntityGroup {
    // The group name, the key of the pool ("Money", "RegularBullet", ...).
    std::string Name;
    // The object template the pool instantiates.
    engine::TemplateRef Template;
    // How many objects are made when the pool is created (0 or less: none, it grows).
    int Capacity = 0;
    // Where pooled objects are parented; absent means under the pool manager's object.
    engine::Ref<engine::SceneObject> Parent;

    // The scene data writes a group as {"Name", "Template", "Capacity", "Parent"}.
    static void DeclareFields(engine::FieldList<EntityGroup>& f);
};

}  // namespace Tallowgate
