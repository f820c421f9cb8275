// The crate configuration asset: one object template per crate level, found by the names
// the crate table gives. Its length is the number of crate levels before they wrap round.
#pragma once

#include "engine/scene/FieldList.h"

#include <string_view>
#include <vector>

namespace Tallowgate {

class CratesConfig {
public:
    static constexpr std::string_view k_TypeName = "CratesConfig";

    static void DeclareFields(engine::FieldList<CratesConfig>& f) { f.Add("m_Templates", &CratesConfig::m_Templates); }

    // The first crate template named exactly `name` (case and spaces count), or null.
    [[nodiscard]] const engine::Template* GetTemplate(std::string_view name) const;
    // The number of crate templates.
    [[nodiscard]] int TotalCount() const { return static_cast<int>(m_Templates.size()); }

private:
    std::vector<engine::TemplateRef> m_Templates;
};

}  // namespace Tallowgate
