// Handles to running tweens and sequences. A handle names a pooled tween by slot and
// generation: once the tween has finished or was killed (and even after its slot went to a
// new tween) the handle reads as not playing and its calls do nothing. A handle must not
// outlive the world whose tween system made it.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>

namespace engine {

class TweenSystem;

// Bytes a tween's getter, setter or callback may capture: room for `this` and a
// std::function, or a few pointers, handles and vectors.
inline constexpr std::size_t k_TweenCallableBytes = 48;
using TweenCallback = InplaceFunction<void(), k_TweenCallableBytes>;

// How a looping tween starts each new loop.
enum class LoopType : std::uint8_t {
    Restart,  // from its start values again
    Yoyo,     // backwards from where the last loop ended (each loop reverses the previous one)
};

// How a rotation tween travels.
enum class RotateMode : std::uint8_t {
    Shortest,  // the shortest way between the two orientations
    FullTurn,  // through the Euler angles as written: 0 to 360 degrees is one whole turn
};

class Tween {
public:
    Tween() = default;

    // True from creation until the tween finishes or is killed (the start delay counts).
    [[nodiscard]] bool IsPlaying() const;
    // Stops the tween. With `complete` it first jumps to its end values and fires its
    // completion callback; without, it stays where it is and fires nothing.
    void Kill(bool complete = false);
    // Kill(true).
    void Complete() { Kill(true); }
    // Length of one loop in seconds (without delay), 0 once the tween is gone.
    [[nodiscard]] float Duration() const;
    // Forgets the tween without stopping it.
    void Reset() { *this = Tween{}; }

    // --- settings (before the tween starts, unless said otherwise) ---
    // The easing curve; may change while playing. Sequences play their steps' own easings.
    Tween& SetEase(Ease ease);
    // Seconds of game time before the tween starts and takes its start values.
    Tween& SetDelay(float seconds);
    // How often the tween plays: 1 once, -1 forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The object or key the tween belongs to (for Kill(target) and the destroyed-target check).
    Tween& SetTarget(TweenTarget target);
    // Called once when the tween reaches its end or is completed; may be set while playing.
    Tween& OnComplete(TweenCallback callback);
    // Called after every step that moved the tween's values; may be set while playing.
    Tween& OnUpdate(TweenCallback callback);

    friend bool operator==(const Tween& a, const Tween& b)
    {
        return a.m_System == b.m_System && a.m_Index == b.m_Index && a.m_Generation == b.m_Generation;
    }

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : m_System(system), m_Index(index), m_Generation(generation)
    {
    }

    TweenSystem* m_System = nullptr;
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

// A tween made of steps on one timeline: tweens appended after each other or joined to run
// together, tweens inserted at a time, pauses and callbacks. Steps take their start values
// when the timeline reaches them. Steps are added before the sequence starts (the next
// frame of the tween system); a step tween belongs to the sequence from then on, and only
// the sequence can be killed or completed. A step's own completion callback runs each time
// the timeline passes its end going forward; callback steps run whenever the timeline
// passes them, also going back in a yoyo loop. Whole loops that one frame passes over are
// skipped, callbacks included.
class Sequence : public Tween {
public:
    Sequence() = default;

    // `tween` starts when everything added so far has ended.
    Sequence& Append(Tween tween);
    // `tween` starts together with the step added last.
    Sequence& Join(Tween tween);
    // `tween` starts `seconds` after the sequence starts.
    Sequence& Insert(float seconds, Tween tween);
    // A pause: the next appended step starts `seconds` later.
    Sequence& AppendInterval(float seconds);
    // `callback` runs when everything added so far has ended.
    Sequence& AppendCallback(TweenCallback callback);
    // `callback` runs `seconds` after the sequence starts.
    Sequence& InsertCallback(float seconds, TweenCallback callback);

    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetTarget(TweenTarget target);
    Sequence& OnComplete(TweenCallback callback);
    Sequence& OnUpdate(TweenCallback callback);

private:
    friend class TweenSystem;
    Sequence(TweenSystem* system, std::uint32_t index, std::uint32_t generation) : Tween(system, index, generation) {}
};

}  // namespace engine
