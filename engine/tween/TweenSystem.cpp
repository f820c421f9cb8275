// The tween pool and its frame step. Each tween lives in a slot of fixed pages; a slot that
// is killed while tweens are being stepped or a callback runs is only retired (its
// generation moves on, so handles read it as gone) and goes back to the free list when the
// outermost step or kill is over, so no callback ever runs out of freed storage.
#include "engine/tween/TweenSystem.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenCurves.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

// Named, not anonymous: the slot type of the class holds one.
namespace tween_detail {
// A tween that runs out goes Waiting, Playing, Finishing, Retired, Free; Kill(true) puts
// Completing in place of Playing. Only Waiting and Playing count as playing, so the mass kills
// pass over a tween that is already ending. A sequence's step stays in Waiting while its sequence
// plays.
enum class State : std::uint8_t {
    Free,
    Waiting,     // made, not yet started (delay, or the first frame has not come)
    Playing,
    Completing,  // being run to its end by Kill(true)
    Finishing,   // its completion callback is running
    Retired,     // killed; freed when the current step or kill is over
};
}  // namespace tween_detail

namespace {

// Stands for "no slot" in parent and list links, since 0 is a valid index.
constexpr std::uint32_t k_None = std::numeric_limits<std::uint32_t>::max();
// The low 8 bits of an index pick the slot within a page, the rest pick the page: index 300 is
// slot 44 of page 1.
constexpr std::uint32_t k_PageBits = 8;
constexpr std::uint32_t k_PageSize = 1u << k_PageBits;
// Room reserved in the bookkeeping lists only; the pages themselves are made on demand.
constexpr std::size_t k_InitialSlots = 2 * k_PageSize;
// A step within this much of a tween's end counts as reaching it: frame deltas summed in
// floats (24 × 1/60 s) fall a hair short of the duration they add up to.
constexpr float k_TimeEpsilon = 1e-5f;
// Handed to Play as the time step of a completion: whatever is taken off, it stays infinite, so
// Play runs on to the last loop.
constexpr float k_Forever = std::numeric_limits<float>::infinity();

using tween_detail::State;

// Back curves give a t outside 0..1; the result then lies beyond a or b, which is how the
// overshoot comes about.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t)
{
    return a * (1.0f - t) + b * t;  // exactly a at 0 and exactly b at 1
}

// Pooled values keep a quaternion as x, y, z, w, while this constructor takes w first.
glm::quat ToQuat(const glm::vec4& v)
{
    return {v.w, v.x, v.y, v.z};
}

glm::vec4 FromQuat(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

}  // namespace

// One type serves value tweens, sequences and callback steps. References to a slot stay valid
// while callbacks make new tweens, because pages never move, and while tweens are killed, because
// a slot is reset only in Reclaim.
struct TweenSystem::Slot {
    // Never 0, so a generation of 0, as in an empty handle, matches no slot.
    std::uint32_t generation = 1;
    State state = State::Free;
    Kind kind = Kind::Lerp;
    Ease ease = k_DefaultEase;
    LoopType loopType = LoopType::Restart;
    bool started = false;     // start values taken
    bool doneInLoop = false;  // a sequence step that has finished in the sequence's current loop
    int loops = 1;            // -1: forever
    // Counts from 0; its parity gives the direction of a yoyo loop.
    std::int64_t loopIndex = 0;
    int count = 0;           // jumps of a jump, swings of a punch
    float amount = 0.0f;     // height of a jump, elasticity of a punch
    float duration = 0.0f;   // one loop; a sequence's whole timeline
    // Counted down by StepRoot; when the tween joins a sequence, AddStep moves it into startAt
    // instead.
    float delayLeft = 0.0f;
    float loopPos = 0.0f;    // time into the current loop
    // Read through the getter in Begin, not at creation. Four floats hold a vector, a quaternion
    // or a colour alike.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};      // the punch offset of a punch; euler degrees of a full turn
    TweenTarget target;
    // A step of a sequence: its sequence, neighbours (by start time) and start.
    std::uint32_t parent = k_None;
    // The links outlive retirement and are cleared only in Reclaim, so a walk over the steps can
    // go on after a kill.
    std::uint32_t prev = k_None;
    std::uint32_t next = k_None;
    float startAt = 0.0f;
    // A sequence: its steps and the start of the step added last (for Join).
    std::uint32_t firstChild = k_None;
    std::uint32_t lastChild = k_None;
    float lastStart = 0.0f;
    Getter getter;
    Setter setter;
    TweenCallback onComplete;  // a callback step's call
    TweenCallback onUpdate;

    // Loops 0, 2, 4 of a yoyo run forward and loops 1, 3, 5 backward.
    [[nodiscard]] bool Backward() const { return loopType == LoopType::Yoyo && loopIndex % 2 == 1; }
    // Time a step fills on its sequence's timeline, loops included: 3 loops of 0.5 s make 1.5 s.
    [[nodiscard]] float Span() const { return duration * static_cast<float>(std::max(loops, 1)); }
    [[nodiscard]] bool IsPlaying() const { return state == State::Waiting || state == State::Playing; }
};

// Marks a step or kill in progress; the outermost one frees the retired slots when it ends.
class TweenSystem::BusyScope {
public:
    // Scopes nest: a callback that kills a tween during Advance raises the count from 1 to 2, and
    // its end brings it back to 1, so nothing is freed until Advance itself is over.
    explicit BusyScope(TweenSystem& system) : m_System(system) { ++m_System.m_Busy; }
    ~BusyScope()
    {
        if (--m_System.m_Busy == 0) {
            m_System.Reclaim();
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenSystem& m_System;
};

TweenSystem::TweenSystem()
{
    m_Free.reserve(k_InitialSlots);
    m_Retired.reserve(k_InitialSlots);
    m_Active.reserve(k_InitialSlots);
}

// Defined here because destroying the pages needs the complete Slot type.
TweenSystem::~TweenSystem() = default;

// Throws instead of returning null, so callers can use the reference without a check.
TweenSystem& TweenSystem::Of(World& world)
{
    TweenSystem* system = world.GetSystem<TweenSystem>();
    if (!system) {
        throw std::logic_error("TweenSystem::Of: this world has no tween system");
    }
    return *system;
}

// ---------------------------------------------------------------------------------------
// The frame step
// ---------------------------------------------------------------------------------------

void TweenSystem::Step(World& world)
{
    Advance(world.DeltaTime());
}

void TweenSystem::Advance(float seconds)
{
    // A step of 0 is still played: tweens whose delay is over start and write their values.
    const float dt = seconds > 0.0f ? seconds : 0.0f;  // also NaN
    BusyScope busy(*this);
    const std::size_t count = m_Active.size();  // tweens made by callbacks wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a callback may add a tween and make m_Active move its elements; the loop
        // goes by index for the same reason.
        const SlotRef ref = m_Active[i];
        const Slot* slot = Find(ref);
        // Steps of sequences are passed over: their sequence drives them from its own timeline.
        if (slot && slot->parent == k_None && slot->IsPlaying()) {
            StepRoot(ref, dt);
        }
    }
    // Done after the loop, as erasing earlier would shift the entries still to be visited.
    CompactActive();
}

void TweenSystem::StepRoot(SlotRef ref, float dt)
{
    Slot& slot = At(ref.index);
    // Checked before any getter or setter runs, because those may hold a plain pointer to the
    // object. The tween ends without values or callbacks.
    if (slot.target.IsGone()) {
        Retire(ref.index);
        return;
    }
    if (slot.state == State::Waiting) {
        // Time left over from the delay moves the tween in the same frame: with 0.1 s of delay
        // left and a frame of 0.25 s, it plays 0.15 s at once.
        const float used = std::min(dt, slot.delayLeft);
        slot.delayLeft -= used;
        dt -= used;
        if (slot.delayLeft > k_TimeEpsilon) {
            return;
        }
        Begin(slot);
    }
    if (Play(ref, dt) && Alive(ref)) {
        Finish(ref);
    }
}

// Starts playback: takes the start values (a sequence's steps take theirs when reached).
void TweenSystem::Begin(Slot& slot)
{
    // A step has no playing state of its own, so IsPlaying on its handle asks the parent.
    if (slot.parent == k_None) {
        slot.state = State::Playing;  // a step's state is its sequence's
    }
    slot.delayLeft = 0.0f;
    // RunStep calls Begin each time it plays a step, but the start values are read just once;
    // later loops reuse them.
    if (slot.started) {
        return;
    }
    slot.started = true;
    // Written as a negation so that NaN would count as no length too.
    if (!(slot.duration > 0.0f)) {
        slot.loops = 1;  // an endless loop of no length would never end a frame
    }
    switch (slot.kind) {
    case Kind::Callback:
    case Kind::Sequence: break;
    // Start angles are recovered from the orientation, so that Mix can run through Euler angles up
    // to the end angles as written.
    case Kind::EulerTurn: slot.from = glm::vec4(QuatToEuler(ToQuat(slot.getter())), 0.0f); break;
    default: slot.from = slot.getter(); break;
    }
}

// Moves a started tween `dt` seconds on; true when it reached its very end. Callbacks run on
// the way may kill it: callers check Alive afterwards.
bool TweenSystem::Play(SlotRef ref, float dt)
{
    // Stays valid through every callback below, as Advance or KillSlot holds a BusyScope around
    // this call.
    Slot& slot = At(ref.index);
    for (;;) {
        // One pass per loop end crossed. With a duration of 1 s, position 0.9 and a step of 0.25,
        // the first pass writes the loop's end values, and the second writes position 0.15 of the
        // next loop; the update callback runs for both.
        const float left = slot.duration - slot.loopPos;
        if (dt + k_TimeEpsilon < left) {
            slot.loopPos += dt;
            EvaluateLoop(ref);
            return false;
        }
        // An end reached only by the epsilon would leave a tiny negative rest, hence the max.
        dt = std::max(dt - left, 0.0f);
        // Set to the duration itself, not summed up, so the loop ends on its end values without
        // rounding error.
        slot.loopPos = slot.duration;
        if (!EvaluateLoop(ref)) {
            return false;
        }
        // Negative loop counts never pass this test, so an endless tween leaves the loop only when
        // time runs out or it is killed.
        if (slot.loops >= 0 && slot.loopIndex + 1 >= slot.loops) {
            return true;
        }
        SkipLoops(slot, dt);
        if (!StartLoop(ref)) {
            return false;
        }
    }
}

// Moves to the next loop, passing over whole loops that `dt` covers (a big frame, or a
// completion of many loops) without playing them; yoyo loops keep their direction.
void TweenSystem::SkipLoops(Slot& slot, float& dt)
{
    // Steps past the loop just played; only loops after this one can be skipped.
    ++slot.loopIndex;
    if (!(slot.duration > 0.0f) || dt < slot.duration) {
        return;
    }
    const double whole = std::floor(static_cast<double>(dt) / slot.duration);
    // Capped so the last loop is still played and writes the end values. With 10 loops of 1 s,
    // loop 0 just ended and 3.5 s left, loops 1 to 3 are skipped and 0.5 s goes to loop 4.
    double skip = slot.loops < 0 ? whole : std::min(whole, static_cast<double>(slot.loops - 1 - slot.loopIndex));
    // Keeps the conversion below in range, as converting infinity or a value too big for the
    // integer is undefined.
    skip = std::min(skip, 1e15);
    auto loops = static_cast<std::int64_t>(std::max(skip, 0.0));
    // Skipping an odd number would flip the direction, so one loop fewer is skipped and Play runs
    // it normally: of 3 whole loops, 2 are skipped.
    if (slot.loopType == LoopType::Yoyo && loops % 2 == 1) {
        --loops;
    }
    slot.loopIndex += loops;
    // Infinite time stays as it is; only a real frame step is used up by the skipped loops.
    if (dt != k_Forever) {
        dt = std::max(dt - static_cast<float>(static_cast<double>(loops) * slot.duration), 0.0f);
    }
}

bool TweenSystem::StartLoop(SlotRef ref)
{
    Slot& slot = At(ref.index);
    slot.loopPos = 0.0f;
    // A value tween needs no more than position 0, since its next evaluation computes the value
    // afresh from start and end.
    if (slot.kind != Kind::Sequence) {
        return true;
    }
    if (slot.loopType == LoopType::Restart) {
        return Rewind(ref);
    }
    // A yoyo loop goes on from where the steps stand, so their values are left alone and only the
    // marks are cleared to let them run again.
    for (std::uint32_t c = slot.firstChild; c != k_None; c = At(c).next) {
        At(c).doneInLoop = false;
    }
    return true;
}

// Writes the values of the current loop position, then the update callback; false when a
// callback killed the tween.
bool TweenSystem::EvaluateLoop(SlotRef ref)
{
    Slot& slot = At(ref.index);
    if (slot.kind == Kind::Sequence) {
        if (!EvaluateSequence(ref)) {
            return false;
        }
    } else {
        // A tween of no length counts as being at its end, which also avoids dividing by zero.
        float t = slot.duration > 0.0f ? slot.loopPos / slot.duration : 1.0f;
        // Time is mirrored before easing, so the way back retraces the same curve: a quarter into
        // a backward loop gives the value of three quarters forward.
        if (slot.Backward()) {
            t = 1.0f - t;
        }
        Apply(slot, EaseValue(slot.ease, t));
    }
    // Runs after the values are written. The setter, or a step's callback, is outside code and may
    // have killed the tween, hence the check before and after.
    if (slot.onUpdate && Alive(ref)) {
        slot.onUpdate();
    }
    return Alive(ref);
}

// Each value is computed from the stored start and end, never from the last value written, so
// errors do not add up over frames.
void TweenSystem::Apply(Slot& slot, float e)
{
    switch (slot.kind) {
    case Kind::Lerp: slot.setter(Mix(slot.from, slot.to, e)); break;
    case Kind::Slerp: {
        // The ends are written as stored, not through slerp. Progress beyond 0 or 1 gives the
        // nearer end, so Back curves do not overshoot in this kind.
        const glm::vec4 q = e >= 1.0f ? slot.to : FromQuat(glm::slerp(ToQuat(slot.from), ToQuat(slot.to), e));
        slot.setter(e <= 0.0f ? slot.from : q);
        break;
    }
    // Mixing angles instead of orientations keeps whole turns: from 0 to 360 degrees, half
    // progress is 180.
    case Kind::EulerTurn: slot.setter(FromQuat(EulerToQuat(glm::vec3(Mix(slot.from, slot.to, e))))); break;
    case Kind::Jump: {
        glm::vec4 v = Mix(slot.from, slot.to, e);
        // The arc is added on top of the straight way: from y 0 to y 2 with a height of 3 and one
        // hop, the middle is at 1 + 3 = 4.
        v.y += slot.amount * JumpArc(std::clamp(e, 0.0f, 1.0f), slot.count);
        slot.setter(v);
        break;
    }
    // Here the end value is an offset: a scale of 1 with a punch of 0.2 reaches 1.2 at the first
    // swing. The factor is 0 at the end, which gives back the start value.
    case Kind::Punch: slot.setter(slot.from + slot.to * PunchOffset(std::clamp(e, 0.0f, 1.0f), slot.count, slot.amount)); break;
    case Kind::Alpha: {
        // Reads the colour anew each time, so changes others make to red, green and blue during
        // the fade are kept.
        glm::vec4 colour = slot.getter();
        colour.a = Mix(slot.from, slot.to, e).a;
        slot.setter(colour);
        break;
    }
    case Kind::Callback:
    case Kind::Sequence: break;
    }
}

// ---------------------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------------------

// Plays the steps up to the sequence's loop position: forward loops in start order, yoyo's
// backward loops in reverse. A step runs until it has finished in the current loop.
bool TweenSystem::EvaluateSequence(SlotRef ref)
{
    const Slot& sequence = At(ref.index);
    const bool forward = !sequence.Backward();
    // Place on the timeline: with a duration of 2 s, 0.5 s into a backward loop is time 1.5.
    const float at = forward ? sequence.loopPos : sequence.duration - sequence.loopPos;
    if (forward) {
        for (std::uint32_t c = sequence.firstChild; c != k_None; c = At(c).next) {
            const Slot& step = At(c);
            // Finished steps no longer write, so they do not fight a later step that drives the
            // same value.
            if (step.doneInLoop) {
                continue;
            }
            if (step.startAt > at + k_TimeEpsilon) {
                break;  // this and every later step start later
            }
            if (!RunStep(ref, c, at, true)) {
                return false;
            }
        }
        return true;
    }
    for (std::uint32_t c = sequence.lastChild; c != k_None; c = At(c).prev) {
        const Slot& step = At(c);
        // Going back, a step is due once the time has dropped to its end. This must be a continue,
        // as the list is sorted by start, not end: at 2.5, a step from 1 to 2 is not due, but an
        // earlier one from 0 to 3 is.
        if (step.doneInLoop || step.startAt + step.Span() < at - k_TimeEpsilon) {
            continue;
        }
        if (!RunStep(ref, c, at, false)) {
            return false;
        }
    }
    return true;
}

bool TweenSystem::RunStep(SlotRef sequence, std::uint32_t stepIndex, float at, bool forward)
{
    Slot& step = At(stepIndex);
    // Only this step is dropped; the sequence plays on with the others.
    if (step.target.IsGone()) {
        step.doneInLoop = true;  // its object is gone: leave it alone
        return true;
    }
    if (step.kind == Kind::Callback) {
        // Marked before the call: if the callback completes the sequence, the steps are run again
        // from inside, and this one must not fire twice.
        step.doneInLoop = true;
        if (step.onComplete) {
            step.onComplete();
        }
        return Alive(sequence);
    }
    // Taking the start values only now lets a step continue from where earlier steps left the
    // value.
    Begin(step);
    const float span = step.Span();
    float local = std::clamp(at - step.startAt, 0.0f, span);
    // A step is finished at its far end going forward and at its own start going back.
    const bool reached = forward ? local + k_TimeEpsilon >= span : local <= k_TimeEpsilon;
    if (reached) {
        // Snaps away the epsilon, so the step finishes on an exact end.
        local = forward ? span : 0.0f;
        step.doneInLoop = true;
    }
    // At the full span the division below would name a loop past the last one at position 0, so
    // the last loop at its full length is set instead. This also keeps a step of no length away
    // from the division.
    if (span <= 0.0f || local >= span) {
        step.loopIndex = step.loops - 1;
        step.loopPos = step.duration;
    } else {
        // A step starting at 1 with 3 loops of 0.5 s has, at time 1.7, a local time of 0.7: loop
        // 1, position 0.2.
        step.loopIndex = static_cast<std::int64_t>(local / step.duration);
        step.loopPos = local - static_cast<float>(step.loopIndex) * step.duration;
    }
    EvaluateLoop({stepIndex, step.generation});
    // The step's update callback or setter may have killed the whole sequence, which retires this
    // step too.
    if (!Alive(sequence)) {
        return false;
    }
    if (reached && forward && step.onComplete) {
        step.onComplete();
    }
    return Alive(sequence);
}

// Puts every step that has started back to its start values (last step first, so the first
// step's start wins where two steps drive one value) for a restarting loop.
bool TweenSystem::Rewind(SlotRef ref)
{
    const Slot& sequence = At(ref.index);
    for (std::uint32_t c = sequence.lastChild; c != k_None; c = At(c).prev) {
        Slot& step = At(c);
        // Cleared for callback steps as well, so they fire again in the next loop.
        step.doneInLoop = false;
        // A step that was never reached has no start values to put back, and a callback has no
        // values at all.
        if (!step.started || step.kind == Kind::Callback || step.target.IsGone()) {
            continue;
        }
        step.loopIndex = 0;
        step.loopPos = 0.0f;
        // Goes through the normal evaluation, so the step's update callback runs here too and may
        // kill the sequence.
        if (!EvaluateLoop({c, step.generation}) || !Alive(ref)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Ending
// ---------------------------------------------------------------------------------------

void TweenSystem::Finish(SlotRef ref)
{
    Slot& slot = At(ref.index);
    // Set before the callback, so that inside it the tween reads as not playing and KillSlot
    // recognises a tween that is already ending.
    slot.state = State::Finishing;
    // The target is checked again, since the last setter or update callback may have destroyed it.
    if (slot.onComplete && !slot.target.IsGone()) {
        slot.onComplete();
    }
    // The callback may have killed this tween, which has then been retired already.
    if (Alive(ref)) {
        Retire(ref.index);
    }
}

void TweenSystem::KillSlot(SlotRef ref, bool complete)
{
    Slot* slot = Find(ref);
    if (!slot) {
        return;
    }
    if (slot->parent != k_None) {
        spdlog::warn("Tween: a step of a sequence cannot be killed or completed on its own; kill its sequence");
        return;
    }
    // A second completion from inside the first is ignored; otherwise the completion callback
    // could call itself without end.
    if (slot->state == State::Completing || slot->state == State::Finishing) {
        if (!complete) {
            Retire(ref.index);  // stopped from inside its own completion: stop right there
        }
        return;
    }
    // Keeps this slot's callbacks and captures alive until the callbacks run by the completion
    // have returned.
    BusyScope busy(*this);
    // With the target gone even a completion only retires the tween: no end values are written and
    // no callback fires.
    if (complete && !slot->target.IsGone()) {
        CompleteSlot(ref);
        return;
    }
    Retire(ref.index);
}

// Runs the tween to its end at once: the final loop's end values (an endless tween ends its
// current forward loop), every sequence step and callback not yet run, then the completion.
void TweenSystem::CompleteSlot(SlotRef ref)
{
    Slot& slot = At(ref.index);
    // Must come before the state is set, because Begin sets Playing. It also drops the remaining
    // delay and reads the start values of a tween that had not started.
    Begin(slot);
    slot.state = State::Completing;
    if (slot.loops < 0) {
        // A yoyo in backward loop 3 is given 5 loops, so it ends after forward loop 4, on its end
        // values; in forward loop 4 it also gets 5.
        const std::int64_t last = slot.loopIndex + (slot.Backward() ? 1 : 0);
        slot.loops = static_cast<int>(std::min<std::int64_t>(last + 1, std::numeric_limits<int>::max()));
    }
    if (Play(ref, k_Forever) && Alive(ref)) {
        Finish(ref);
    }
}

// Returns how many tweens were ended; a sequence counts as one, and its steps are not looked at on
// their own.
int TweenSystem::Kill(TweenTarget target, bool complete)
{
    if (target.IsNone()) {
        spdlog::warn("Tween: Kill was given no target; use KillAll to stop every tween");
        return 0;
    }
    BusyScope busy(*this);
    int killed = 0;
    const std::size_t count = m_Active.size();  // tweens started by completion callbacks stay
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up afresh on each pass, as a completion callback may have killed tweens further
        // down the list; those are then not counted.
        const SlotRef ref = m_Active[i];
        const Slot* slot = Find(ref);
        if (slot && slot->parent == k_None && slot->IsPlaying() && slot->target.Matches(target)) {
            KillSlot(ref, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::KillAll(bool complete)
{
    BusyScope busy(*this);
    int killed = 0;
    // As in Kill by target, tweens made by completion callbacks lie beyond this count and go on.
    const std::size_t count = m_Active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SlotRef ref = m_Active[i];
        const Slot* slot = Find(ref);
        if (slot && slot->parent == k_None && slot->IsPlaying()) {
            KillSlot(ref, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::PlayingCount(TweenTarget target) const
{
    int playing = 0;
    for (const SlotRef ref : m_Active) {
        // The list keeps entries of killed tweens until the next Advance compacts it, so each one
        // is looked up first.
        const Slot* slot = Find(ref);
        playing += slot && slot->parent == k_None && slot->IsPlaying() && slot->target.Matches(target) ? 1 : 0;
    }
    return playing;
}

int TweenSystem::PlayingCount() const
{
    int playing = 0;
    for (const SlotRef ref : m_Active) {
        const Slot* slot = Find(ref);
        playing += slot && slot->parent == k_None && slot->IsPlaying() ? 1 : 0;
    }
    return playing;
}

// ---------------------------------------------------------------------------------------
// The pool
// ---------------------------------------------------------------------------------------

std::uint32_t TweenSystem::Allocate()
{
    // The slot freed last is reused first. Reclaim has already reset it, so it is as blank as a
    // new one apart from its generation.
    if (!m_Free.empty()) {
        const std::uint32_t index = m_Free.back();
        m_Free.pop_back();
        return index;
    }
    if (m_SlotCount == m_Pages.size() * k_PageSize) {
        m_Pages.push_back(std::make_unique<Slot[]>(k_PageSize));
        // Both lists can hold every slot once without growing, so retiring and reclaiming allocate
        // nothing, not even from the destructor of BusyScope.
        m_Free.reserve(m_Pages.size() * k_PageSize);
        m_Retired.reserve(m_Pages.size() * k_PageSize);
    }
    return static_cast<std::uint32_t>(m_SlotCount++);
}

// Does no check of its own: the index must come from Allocate or have passed Find.
TweenSystem::Slot& TweenSystem::At(std::uint32_t index) const
{
    return m_Pages[index >> k_PageBits][index & (k_PageSize - 1)];
}

TweenSystem::Slot* TweenSystem::Find(SlotRef ref) const
{
    // Rejects an index this pool has never handed out, before it can reach a page that does not
    // exist.
    if (ref.index >= m_SlotCount) {
        return nullptr;
    }
    Slot& slot = At(ref.index);
    return slot.generation == ref.generation && slot.state != State::Free && slot.state != State::Retired ? &slot
                                                                                                        : nullptr;
}

TweenSystem::Slot* TweenSystem::Find(const Tween& handle) const
{
    // A handle made by another tween system is refused, even if its numbers fit a slot here.
    return handle.m_System == this ? Find(SlotRef{handle.m_Index, handle.m_Generation}) : nullptr;
}

void TweenSystem::Retire(std::uint32_t index)
{
    BusyScope busy(*this);  // the steps are retired before anything is freed
    Slot& slot = At(index);
    // Makes a second retirement harmless: a slot listed twice would later be handed out twice.
    if (slot.state == State::Free || slot.state == State::Retired) {
        return;
    }
    slot.state = State::Retired;
    // Ends every handle to this tween at once, although the slot still holds its callbacks. The
    // count skips 0 when it wraps around.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    m_Retired.push_back(index);
    // Steps go with their sequence. They have no steps themselves, so the recursion is one level
    // deep.
    for (std::uint32_t c = slot.firstChild; c != k_None; c = At(c).next) {
        Retire(c);
    }
}

void TweenSystem::Reclaim()
{
    for (const std::uint32_t index : m_Retired) {
        Slot& slot = At(index);
        const std::uint32_t generation = slot.generation;
        // Destroys the getter, setter and callbacks along with their captures.
        slot = Slot{};
        // Without this the count would start at 1 again, and old handles could match a new tween.
        slot.generation = generation;
        m_Free.push_back(index);
    }
    m_Retired.clear();
}

void TweenSystem::CompactActive()
{
    const auto gone = [this](const SlotRef ref) {
        const Slot* slot = Find(ref);
        // Steps leave the list once they belong to a sequence. The order of the rest is kept, so
        // tweens are stepped in the order they were made.
        return !slot || slot->parent != k_None;
    };
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(), gone), m_Active.end());
}

// ---------------------------------------------------------------------------------------
// Making tweens
// ---------------------------------------------------------------------------------------

Tween TweenSystem::Create(Kind kind, TweenTarget target, Getter getter, Setter setter, const glm::vec4& to,
                          float duration)
{
    if (!getter || !setter) {
        spdlog::warn("Tween: a value tween needs both a getter and a setter; none was started");
        // An empty handle: settings chained onto it do nothing.
        return {};
    }
    // The negated test also catches NaN; a duration of 0 is allowed and passes silently.
    if (!(duration >= 0.0f) || std::isinf(duration)) {
        spdlog::warn("Tween: duration {} is not a length of time; the tween ends at once", duration);
        duration = 0.0f;
    }
    const std::uint32_t index = Allocate();
    Slot& slot = At(index);
    slot.state = State::Waiting;
    slot.kind = kind;
    // Copied at creation, so a later change of the default does not touch existing tweens.
    slot.ease = m_DefaultEase;
    slot.target = target;
    slot.getter = std::move(getter);
    slot.setter = std::move(setter);
    slot.to = to;
    slot.duration = duration;
    // Only listed here; the first Advance after this starts the tween, which leaves time for the
    // settings chained onto the handle.
    m_Active.push_back({index, slot.generation});
    return {this, index, slot.generation};
}

Sequence TweenSystem::CreateSequence(TweenTarget target)
{
    const std::uint32_t index = Allocate();
    Slot& slot = At(index);
    slot.state = State::Waiting;
    // Its duration starts at 0 and grows with every step or pause added.
    slot.kind = Kind::Sequence;
    slot.ease = Ease::Linear;
    slot.target = target;
    m_Active.push_back({index, slot.generation});
    return {this, index, slot.generation};
}

Tween TweenSystem::Move(Transform& transform, const glm::vec3& to, float duration)
{
    Transform* t = &transform;
    // The callables hold a plain pointer to the transform; the target given along with them lets
    // StepRoot and RunStep stop before that pointer is used once the object is gone.
    return To<glm::vec3>([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, to,
                         duration, TweenTarget::Of(transform));
}

Tween TweenSystem::LocalMove(Transform& transform, const glm::vec3& to, float duration)
{
    Transform* t = &transform;
    return To<glm::vec3>([t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, to,
                         duration, TweenTarget::Of(transform));
}

Tween TweenSystem::Jump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration)
{
    return CreateJump(Kind::Jump, transform, false, to, height, jumps, duration);
}

Tween TweenSystem::LocalJump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration)
{
    return CreateJump(Kind::Jump, transform, true, to, height, jumps, duration);
}

Tween TweenSystem::CreateJump(Kind kind, Transform& transform, bool local, const glm::vec3& to, float height,
                              int jumps, float duration)
{
    if (jumps < 1) {
        spdlog::warn("Tween: a jump of {} hops makes one hop", jumps);
        jumps = 1;
    }
    Transform* t = &transform;
    // Both branches are wrapped in Getter because two lambdas have different types, which the
    // conditional operator could not join.
    Getter getter = local ? Getter([t] { return glm::vec4(t->LocalPosition(), 0.0f); })
                          : Getter([t] { return glm::vec4(t->Position(), 0.0f); });
    Setter setter = local ? Setter([t](const glm::vec4& v) { t->SetLocalPosition(glm::vec3(v)); })
                          : Setter([t](const glm::vec4& v) { t->SetPosition(glm::vec3(v)); });
    Tween tween = Create(kind, TweenTarget::Of(transform), std::move(getter), std::move(setter),
                         glm::vec4(to, 0.0f), duration);
    if (Slot* slot = Find(tween)) {
        // Set after Create, but in time, as the fields are not read before the tween is first
        // evaluated.
        slot->amount = height;
        slot->count = jumps;
    }
    return tween;
}

Tween TweenSystem::Rotate(Transform& transform, const glm::vec3& euler, float duration, RotateMode mode)
{
    // The short way needs only the final orientation. A full turn keeps the angles, since 0 and
    // 360 degrees are the same orientation and a quaternion tween between them would stand still.
    if (mode == RotateMode::Shortest) {
        return Rotate(transform, EulerToQuat(euler), duration);
    }
    Transform* t = &transform;
    return Create(Kind::EulerTurn, TweenTarget::Of(transform), [t] { return FromQuat(t->Rotation()); },
                  [t](const glm::vec4& v) { t->SetRotation(ToQuat(v)); }, glm::vec4(euler, 0.0f), duration);
}

Tween TweenSystem::Rotate(Transform& transform, const glm::quat& to, float duration)
{
    Transform* t = &transform;
    return To<glm::quat>([t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, to, duration,
                         TweenTarget::Of(transform));
}

Tween TweenSystem::LocalRotate(Transform& transform, const glm::vec3& euler, float duration, RotateMode mode)
{
    if (mode == RotateMode::Shortest) {
        return LocalRotate(transform, EulerToQuat(euler), duration);
    }
    Transform* t = &transform;
    return Create(Kind::EulerTurn, TweenTarget::Of(transform), [t] { return FromQuat(t->LocalRotation()); },
                  [t](const glm::vec4& v) { t->SetLocalRotation(ToQuat(v)); }, glm::vec4(euler, 0.0f), duration);
}

Tween TweenSystem::LocalRotate(Transform& transform, const glm::quat& to, float duration)
{
    Transform* t = &transform;
    return To<glm::quat>([t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); }, to,
                         duration, TweenTarget::Of(transform));
}

Tween TweenSystem::Scale(Transform& transform, const glm::vec3& to, float duration)
{
    Transform* t = &transform;
    return To<glm::vec3>([t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to,
                         duration, TweenTarget::Of(transform));
}

Tween TweenSystem::Scale(Transform& transform, float uniform, float duration)
{
    return Scale(transform, glm::vec3(uniform), duration);
}

Tween TweenSystem::PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity)
{
    Transform* t = &transform;
    return Punch(TweenTarget::Of(transform), [t] { return t->LocalPosition(); },
                 [t](const glm::vec3& v) { t->SetLocalPosition(v); }, punch, duration, vibrato, elasticity);
}

Tween TweenSystem::PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                              float elasticity)
{
    Transform* t = &transform;
    return Punch(TweenTarget::Of(transform), [t] { return t->LocalScale(); },
                 [t](const glm::vec3& v) { t->SetLocalScale(v); }, punch, duration, vibrato, elasticity);
}

Tween TweenSystem::CreatePunch(TweenTarget target, Getter getter, Setter setter, const glm::vec3& punch,
                               float duration, int vibrato, float elasticity)
{
    Tween tween = Create(Kind::Punch, target, std::move(getter), std::move(setter), glm::vec4(punch, 0.0f), duration);
    if (Slot* slot = Find(tween)) {
        // Uses the slot's duration, which Create may have set to 0, not the argument. A vibrato of
        // 10 over 0.35 s makes 3 swings.
        slot->count = PunchSwings(static_cast<float>(vibrato), slot->duration);
        slot->amount = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return tween;
}

// ---------------------------------------------------------------------------------------
// Handle calls
// ---------------------------------------------------------------------------------------

bool TweenSystem::IsPlaying(const Tween& handle) const
{
    const Slot* slot = Find(handle);
    if (!slot) {
        return false;
    }
    // A step answers for its whole sequence: it reads as playing even after its own part is over,
    // as long as the sequence plays.
    return slot->parent == k_None ? slot->IsPlaying() : At(slot->parent).IsPlaying();
}

float TweenSystem::Duration(const Tween& handle) const
{
    const Slot* slot = Find(handle);
    // For a sequence this is the timeline built so far, which Append takes as the start of the
    // next step.
    return slot ? slot->duration : 0.0f;
}

void TweenSystem::SetEase(const Tween& handle, Ease ease)
{
    // Read at every evaluation, so a change while playing shows at the next step and may make the
    // value jump.
    if (Slot* slot = Find(handle); slot && slot->kind != Kind::Sequence) {
        slot->ease = ease;
    }
}

void TweenSystem::SetDelay(const Tween& handle, float seconds)
{
    Slot* slot = Find(handle);
    if (!slot) {
        return;
    }
    // A step's delay has already become part of its start time, so changing it here would have no
    // effect on the timeline.
    if (slot->started || slot->state != State::Waiting || slot->parent != k_None) {
        spdlog::warn("Tween: a delay is set before the tween starts or joins a sequence; ignored");
        return;
    }
    // Negative, infinite and NaN delays all become 0.
    slot->delayLeft = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void TweenSystem::SetLoops(const Tween& handle, int loops, LoopType type)
{
    Slot* slot = Find(handle);
    if (!slot) {
        return;
    }
    // LinkStep has counted a step's loops into the sequence's length, so they are fixed from then
    // on.
    if (slot->started || slot->parent != k_None) {
        spdlog::warn("Tween: loops are set before the tween starts or joins a sequence; ignored");
        return;
    }
    if (loops == 0 || loops < -1) {
        spdlog::warn("Tween: {} loops is not a count; the tween plays once", loops);
        loops = 1;
    }
    slot->loops = loops;
    slot->loopType = type;
}

void TweenSystem::SetTarget(const Tween& handle, TweenTarget target)
{
    if (Slot* slot = Find(handle)) {
        // The target decides both which Kill calls reach the tween and when it stops because its
        // object is gone.
        slot->target = target;
    }
}

void TweenSystem::SetOnComplete(const Tween& handle, TweenCallback callback)
{
    if (Slot* slot = Find(handle)) {
        slot->onComplete = std::move(callback);
    }
}

void TweenSystem::SetOnUpdate(const Tween& handle, TweenCallback callback)
{
    if (Slot* slot = Find(handle)) {
        slot->onUpdate = std::move(callback);
    }
}

// Gives the slot only while steps may still be added, otherwise null after a warning; `operation`
// is just the name shown in the log.
TweenSystem::Slot* TweenSystem::OpenSequence(const Sequence& sequence, const char* operation)
{
    Slot* slot = Find(sequence);
    if (!slot || slot->kind != Kind::Sequence) {
        spdlog::warn("Sequence::{}: the sequence has finished or was killed", operation);
        return nullptr;
    }
    if (slot->started || slot->state != State::Waiting) {
        spdlog::warn("Sequence::{}: steps are added before the sequence starts; ignored", operation);
        return nullptr;
    }
    return slot;
}

void TweenSystem::AddStep(const Sequence& sequence, const Tween& step, float at)
{
    Slot* seq = OpenSequence(sequence, "Append");
    if (!seq) {
        return;
    }
    Slot* slot = Find(step);
    if (!slot) {
        spdlog::warn("Sequence: the step tween has finished or was killed; not added");
        return;
    }
    // A started tween already has its start values, and a step must take them when the timeline
    // reaches it.
    if (slot->kind == Kind::Sequence || slot->parent != k_None || slot->started || slot->state != State::Waiting) {
        spdlog::warn("Sequence: a step must be a fresh tween that is in no sequence (sequences do not nest)");
        return;
    }
    if (slot->loops < 0) {
        spdlog::warn("Sequence: an endless step would never end its sequence; it plays once");
        slot->loops = 1;
    }
    // The step's own delay becomes part of its start: appended at 2 s with a delay of 0.5 s, it
    // starts at 2.5 s.
    LinkStep(*seq, {sequence.m_Index, sequence.m_Generation}, step.m_Index, at + slot->delayLeft);
    slot->delayLeft = 0.0f;
    // Without the delay, so a tween joined next starts at 2 s in that case, plus its own delay.
    seq->lastStart = at;
}

void TweenSystem::AddCallbackStep(const Sequence& sequence, TweenCallback callback, float at)
{
    Slot* seq = OpenSequence(sequence, "AppendCallback");
    if (!seq) {
        return;
    }
    const std::uint32_t index = Allocate();  // may add a page, but slots never move
    // Callback steps are not put into m_Active; they are reached only through their sequence's
    // list.
    Slot& slot = At(index);
    slot.state = State::Waiting;
    slot.kind = Kind::Callback;
    slot.onComplete = std::move(callback);
    LinkStep(*seq, {sequence.m_Index, sequence.m_Generation}, index, at);
    seq->lastStart = at;
}

void TweenSystem::AddInterval(const Sequence& sequence, float seconds)
{
    if (Slot* seq = OpenSequence(sequence, "AppendInterval")) {
        // A pause makes no step, it only lengthens the timeline; a Join after it starts together
        // with the pause.
        seq->lastStart = seq->duration;
        seq->duration += std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    }
}

float TweenSystem::LastStepStart(const Sequence& sequence) const
{
    const Slot* slot = Find(sequence);
    return slot ? slot->lastStart : 0.0f;
}

// Puts a step into the sequence's list, kept in start order (equal starts in the order added).
void TweenSystem::LinkStep(Slot& sequence, SlotRef sequenceRef, std::uint32_t stepIndex, float at)
{
    Slot& step = At(stepIndex);
    step.parent = sequenceRef.index;
    // A negative time starts with the sequence.
    step.startAt = std::max(at, 0.0f);
    std::uint32_t after = sequence.lastChild;
    // Searches from the end, where appended steps belong, so those are placed at once. The strict
    // comparison puts a step behind those with the same start.
    while (after != k_None && At(after).startAt > step.startAt) {
        after = At(after).prev;
    }
    // With no step before it, the new one becomes the first child, and with none after it, the
    // last.
    step.prev = after;
    step.next = after == k_None ? sequence.firstChild : At(after).next;
    (after == k_None ? sequence.firstChild : At(after).next) = stepIndex;
    (step.next == k_None ? sequence.lastChild : At(step.next).prev) = stepIndex;
    // Only ever grows: in a 2 s sequence, a 1 s step at 1.5 makes it 2.5 s, while one at 0.5
    // changes nothing.
    sequence.duration = std::max(sequence.duration, step.startAt + step.Span());
}

}  // namespace engine
