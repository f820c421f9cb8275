// The badge sprites of the attachment slots: the backgrounds of a fitted badge, taken in turn
// by level, and the empty badge as it normally looks and while a dragged crate is over it.
// Sprites are named by their sprite library path.
// {"type": "SlotImageConfig", "m_SlotSprites": ["workshop/SlotLevel1", ...],
//  "SlotNormal": "workshop/SlotEmpty", "SlotHighlighted": "workshop/SlotTarget"}
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

class SlotImageConfig {
public:
    static constexpr std::string_view k_TypeName = "SlotImageConfig";

    static void DeclareFields(engine::FieldList<SlotImageConfig>& f);

    // The background of a badge fitted with `level`: levels 1, 1 + n, 1 + 2n ... share the
    // first of n sprites. Null for a level below 1 and when the list is empty.
    [[nodiscard]] const std::string* GetSprite(int level) const;
    [[nodiscard]] const std::vector<std::string>& SlotSprites() const { return m_SlotSprites; }
    [[nodiscard]] const std::string& SlotNormal() const { return m_SlotNormal; }
    [[nodiscard]] const std::string& SlotHighlighted() const { return m_SlotHighlighted; }

private:
    std::vector<std::string> m_SlotSprites;
    std::string m_SlotNormal;
    std::string m_SlotHighlighted;
};

}  // namespace Tallowgate
