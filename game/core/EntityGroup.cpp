// The pool manager's groups as the scene's data writes them.
#include "game/core/EntityGroup.h"

#include "engine/scene/FieldList.h"

namespace Tallowgate {

void EntityGroup::DeclareFields(engine::FieldList<EntityGroup>& f)
{
    f.Add("Name", &EntityGroup::Name)
        .Add("Template", &EntityGroup::Template)
        .Add("Capacity", &EntityGroup::Capacity)
        .Add("Parent", &EntityGroup::Parent);
}

}  // namespace Tallowgate
