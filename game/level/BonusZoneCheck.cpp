/*
 * Keeps one callback beside a reference to its owner; Run asks IsSet first, so an empty
 * std::function, which would throw, is not called.
 */
#include "game/level/BonusZoneCheck.h"

namespace Tallowgate {

void BonusZoneCheck::Set(const engine::Component& owner, Callback check)
{
    m_Owner = &owner;
    m_Check = std::move(check);
}

void BonusZoneCheck::Clear()
{
    m_Owner.Reset();
    m_Check = nullptr;
}

bool BonusZoneCheck::IsSet() const
{
    return m_Check && m_Owner.Get() != nullptr;
}

bool BonusZoneCheck::Run() const
{
    if (!IsSet()) {
        return false;
    }
    m_Check();
    return true;
}

}  // namespace Tallowgate
