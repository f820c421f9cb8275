/*
 * Holds a snapshot of a pose and compares it exactly, without tolerance; asking for changes leaves
 * the snapshot as it is, and Clear renews it.
 */
#include "game/level/TransformWatch.h"

namespace Tallowgate {

void TransformWatch::Clear(const engine::Transform& transform)
{
    m_Seen = true;
    m_Position = transform.Position();
    m_Rotation = transform.Rotation();
    m_Scale = transform.LocalScale();
}

bool TransformWatch::HasChanged(const engine::Transform& transform) const
{
    return !m_Seen || transform.Position() != m_Position || transform.Rotation() != m_Rotation ||
           transform.LocalScale() != m_Scale;
}

}  // namespace Tallowgate
