// Makes the merge grid's components known to templates and clones.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tallowgate {

void RegisterMergeGridComponents(engine::ComponentRegistry& registry);

}  // namespace Tallowgate
