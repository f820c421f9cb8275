/*
 * Marks the pickup on the runner's first contact; later contacts change nothing.
 */
#include "game/level/Collectable.h"

#include "game/level/TrackContact.h"

namespace Tallowgate {

void Collectable::OnTriggerEnter(engine::Collider& other)
{
    if (!m_Collected && IsRunner(other)) {
        Collect();
    }
}

}  // namespace Tallowgate
