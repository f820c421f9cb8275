// Copy-on-first-write material ownership of a renderer.
#include "engine/render/MaterialSlot.h"

namespace engine {

// Copies the slot's shared pointer but clones its own material, so tinting a copied renderer
// leaves the first one unchanged.
MaterialSlot::MaterialSlot(const MaterialSlot& other)
    : m_Shared(other.m_Shared), m_Own(other.m_Own ? std::make_unique<Material>(*other.m_Own) : nullptr)
{
}

MaterialSlot& MaterialSlot::operator=(const MaterialSlot& other)
{
    if (this != &other) {
        m_Shared = other.m_Shared;
        m_Own = other.m_Own ? std::make_unique<Material>(*other.m_Own) : nullptr;
    }
    return *this;
}

void MaterialSlot::SetShared(std::shared_ptr<Material> shared)
{
    m_Shared = std::move(shared);
    m_Own.reset();
}

Material& MaterialSlot::Own()
{
    if (!m_Own) {
        // Later calls return this same copy, so earlier edits are kept until SetShared drops it.
        m_Own = m_Shared ? std::make_unique<Material>(*m_Shared) : std::make_unique<Material>();
    }
    return *m_Own;
}

}  // namespace engine
