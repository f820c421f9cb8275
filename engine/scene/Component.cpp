/*
 * Takes components that keep the default per-frame hooks out of the world's walks, and turns the
 * enabled switch into paired OnEnable and OnDisable calls, with m_EnableNotified recording which
 * came last.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace engine {

void Component::Update()
{
    GetWorld().StopWalking(*this, World::Walk::Update);
}

void Component::LateUpdate()
{
    GetWorld().StopWalking(*this, World::Walk::LateUpdate);
}

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled) {
        return;
    }
    m_Enabled = enabled;
    if (m_Destroyed || !m_Owner->ActiveInHierarchy()) {
        return;
    }
    if (enabled && m_Awoken && !m_EnableNotified) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable finds it true and
        // runs OnDisable.
        m_EnableNotified = true;
        GetWorld().NotifyEnabled(*this);
        OnEnable();
    } else if (!enabled && m_EnableNotified) {
        m_EnableNotified = false;
        OnDisable();
    }
}

}  // namespace engine
