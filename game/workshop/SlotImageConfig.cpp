#include "game/workshop/SlotImageConfig.h"

#include "engine/scene/FieldList.h"

namespace Tallowgate {

void SlotImageConfig::DeclareFields(engine::FieldList<SlotImageConfig>& f)
{
    f.Add("m_SlotSprites", &SlotImageConfig::m_SlotSprites)
        .Add("SlotNormal", &SlotImageConfig::m_SlotNormal)
        .Add("SlotHighlighted", &SlotImageConfig::m_SlotHighlighted);
}

const std::string* SlotImageConfig::GetSprite(int level) const
{
    // An empty list has no sprite to wrap round to (and nothing to take the remainder by).
    if (m_SlotSprites.empty() || level < 1) {
        return nullptr;
    }
    const int i = (level - 1) % static_cast<int>(m_SlotSprites.size());
    return &m_SlotSprites[static_cast<std::size_t>(i)];
}

}  // namespace Tallowgate
