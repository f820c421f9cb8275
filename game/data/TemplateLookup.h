// Finding a template by name in a configuration asset's template list, as the gun and
// crate configurations do.
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <string_view>
#include <vector>

namespace Tallowgate {

class TemplateLookup {
public:
    // The first element whose name equals `name` exactly, or null; empty slots are skipped.
    [[nodiscard]] static const engine::Template* FindByName(const std::vector<engine::TemplateRef>& templates,
                                                            std::string_view name);
};

}  // namespace Tallowgate
