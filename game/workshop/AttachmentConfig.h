// The attachment models of one kind of slot (barrel, sight, stock...): one object template per
// level from the slot's lowest accepted level upward, and the model an empty slot shows.
// {"type": "AttachmentConfig", "m_Templates": [{"template": "Barrel1"}, ...],
//  "m_DefaultTemplate": {"template": "Barrel0"}}
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <string_view>
#include <vector>

namespace Tallowgate {

class AttachmentConfig {
public:
    static constexpr std::string_view k_TypeName = "AttachmentConfig";

    static void DeclareFields(engine::FieldList<AttachmentConfig>& f);

    // The model for place `index` counted from 1 (the slot's lowest level is place 1): its own
    // template, or the default one for place 0 and any place past the list; null when that
    // is the default and there is none.
    [[nodiscard]] const engine::Template* GetTemplate(int index) const;
    // How many levels have a model of their own.
    [[nodiscard]] int TemplateCount() const { return static_cast<int>(m_Templates.size()); }
    [[nodiscard]] const std::vector<engine::TemplateRef>& Templates() const { return m_Templates; }
    [[nodiscard]] const engine::Template* DefaultTemplate() const { return m_DefaultTemplate.ptr; }

private:
    std::vector<engine::TemplateRef> m_Templates;
    engine::TemplateRef m_DefaultTemplate;
};

}  // namespace Tallowgate
