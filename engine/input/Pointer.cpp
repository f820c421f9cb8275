#include "engine/input/Pointer.h"

namespace engine {

void Pointer::Inject(const PointerEvent& event)
{
    m_Queue.push_back(event);
}

void Pointer::Inject(std::span<const PointerEvent> events)
{
    m_Queue.insert(m_Queue.end(), events.begin(), events.end());
}

void Pointer::Tap(glm::vec2 position)
{
    Press(position);
    Release(position);
}

void Pointer::BeginFrame()
{
    m_PreviousPosition = m_Position;
    m_Pressed = false;
    m_Released = false;
    if (!m_Held) {
        m_CapturedByUi = false;  // the press the UI held ended last frame
    }
    m_FrameEvents.clear();
    for (const PointerEvent& event : m_Queue) {
        Apply(event);
    }
    m_Queue.clear();
}

void Pointer::Apply(const PointerEvent& event)
{
    PointerEvent applied = event;
    if (applied.Type == PointerEvent::Kind::Down && m_Held) {
        applied.Type = PointerEvent::Kind::Move;  // a second press without a release
    }
    if (applied.Type == PointerEvent::Kind::Up && !m_Held) {
        return;  // nothing to release (the press happened before the game listened)
    }
    m_Position = applied.Position;
    switch (applied.Type) {
    case PointerEvent::Kind::Down:
        m_Held = true;
        m_Pressed = true;
        m_PressPosition = applied.Position;
        m_PreviousPosition = applied.Position;  // a finger that lands far away has not moved
        break;
    case PointerEvent::Kind::Up:
        m_Held = false;
        m_Released = true;
        break;
    case PointerEvent::Kind::Move:
        break;
    }
    applied.PressPosition = m_PressPosition;
    m_FrameEvents.push_back(applied);
}

}  // namespace engine
