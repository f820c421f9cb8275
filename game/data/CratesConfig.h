// The crate configuration asset: one object template per crate level, found by the names
// the crate table gives. Its length is the number of crate levels before they wrap round.
#pragma once

#include "engine/scene/FieldList.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteLibrary.h"

#include <memory>
#include <string>

#include <string_view>
#include <vector>

namespace Tallowgate {

class CratesConfig {
public:
    static constexpr std::string_view k_TypeName = "CratesConfig";

    static void DeclareFields(engine::FieldList<CratesConfig>& f)
    {
        f.Add("m_Templates", &CratesConfig::m_Templates).Add("m_CrateSprites", &CratesConfig::m_CrateSprites);
    }

    // The first crate template named exactly `name` (case and spaces count), or null.
    [[nodiscard]] const engine::Template* GetTemplate(std::string_view name) const;
    // The crate sprite named exactly `name`, or null.
    [[nodiscard]] std::shared_ptr<const engine::Sprite> GetCrateSprite(engine::SpriteLibrary& library,
                                                                         std::string_view name) const;
    // The sprite paths of the crates, as listed.
    [[nodiscard]] const std::vector<std::string>& CrateSprites() const { return m_CrateSprites; }
    // The number of crate templates.
    [[nodiscard]] int TotalCount() const { return static_cast<int>(m_Templates.size()); }

private:
    std::vector<engine::TemplateRef> m_Templates;
    std::vector<std::string> m_CrateSprites;  // sprite library paths, e.g. "crates/Crate1"
};

}  // namespace Tallowgate
