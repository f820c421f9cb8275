// A named list of object templates, found by name or by place in the list.
// {"type": "TemplateConfig", "m_Templates": [{"template": "Barrel1"}, ...]}
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <string_view>
#include <vector>

namespace Tallowgate {

class TemplateConfig {
public:
    static constexpr std::string_view k_TypeName = "TemplateConfig";

    static void DeclareFields(engine::FieldList<TemplateConfig>& f);

    // The first template named exactly `name`, or null.
    [[nodiscard]] const engine::Template* GetTemplate(std::string_view name) const;
    // The template at `index`, or null for an index outside the list.
    [[nodiscard]] const engine::Template* GetTemplate(int index) const;
    [[nodiscard]] int Count() const { return static_cast<int>(m_Templates.size()); }

private:
    std::vector<engine::TemplateRef> m_Templates;
};

}  // namespace Tallowgate
