// Tween and sequence handles: every call goes to the tween system that made the tween,
// which ignores handles whose tween is gone.
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

// A default-made handle has no system and reads as not playing right here; a stale one is told
// apart later, by its generation.
bool Tween::IsPlaying() const
{
    return m_System && m_System->IsPlaying(*this);
}

void Tween::Kill(bool complete)
{
    if (m_System) {
        // Passes only slot and generation, so a call on a handle and the system's Kill by target
        // end a tween along the same path.
        m_System->KillSlot({m_Index, m_Generation}, complete);
    }
}

float Tween::Duration() const
{
    return m_System ? m_System->Duration(*this) : 0.0f;
}

// An empty handle skips the call and still returns itself, so a chain of settings also works on a
// tween that was never made.
Tween& Tween::SetEase(Ease ease)
{
    if (m_System) {
        m_System->SetEase(*this, ease);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (m_System) {
        m_System->SetDelay(*this, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (m_System) {
        m_System->SetLoops(*this, loops, type);
    }
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target)
{
    if (m_System) {
        m_System->SetTarget(*this, target);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback)
{
    if (m_System) {
        // TweenCallback is move-only, so each level has to hand it on with std::move.
        m_System->SetOnComplete(*this, std::move(callback));
    }
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback)
{
    if (m_System) {
        m_System->SetOnUpdate(*this, std::move(callback));
    }
    return *this;
}

// ---------------------------------------------------------------------------------------
// Sequence
// ---------------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween)
{
    if (m_System) {
        // The step starts at the sequence's present length: after a 1 s step and a 0.5 s pause,
        // that is 1.5 s.
        m_System->AddStep(*this, tween, Duration());
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween)
{
    if (m_System) {
        // After AppendInterval this is the start of the pause, not its end.
        m_System->AddStep(*this, tween, m_System->LastStepStart(*this));
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween)
{
    if (m_System) {
        m_System->AddStep(*this, tween, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (m_System) {
        m_System->AddInterval(*this, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback)
{
    if (m_System) {
        m_System->AddCallbackStep(*this, std::move(callback), Duration());
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback)
{
    if (m_System) {
        m_System->AddCallbackStep(*this, std::move(callback), seconds);
    }
    return *this;
}

// This and the setters below return Sequence instead of Tween, so Append or Join can still follow
// in a chain; the work stays in the base class.
Sequence& Sequence::SetDelay(float seconds)
{
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type)
{
    Tween::SetLoops(loops, type);
    return *this;
}

Sequence& Sequence::SetTarget(TweenTarget target)
{
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::OnComplete(TweenCallback callback)
{
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnUpdate(TweenCallback callback)
{
    Tween::OnUpdate(std::move(callback));
    return *this;
}

}  // namespace engine
