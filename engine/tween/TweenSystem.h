// The tween facility: pooled tweens of values reached through a getter and a setter, the
// transform shortcuts (move, jump, rotate, scale, punch), fades, and sequences of steps.
// It runs once a frame in FramePhase::Tweens on game time (the world's frame delta).
//
// Rules the game relies on:
// - A tween made during a frame's Update first moves in that frame's tween phase; one made
//   by a tween callback first moves in the next frame.
// - Start values are read when a tween starts: after its delay, or when its sequence
//   reaches it. Restart loops go back to those same start values.
// - A tween reaches its end values exactly, on the frame its time is used up (within 10 µs,
//   so float sums of frame deltas never cost an extra frame).
// - A tween whose target object was destroyed stops without touching it and fires nothing.
// - Slots are pooled: once the pool has grown to the peak number of tweens, starting and
//   finishing tweens allocates nothing.
//
// In use (a component's GetWorld() gives the world):
//   auto& tweens = engine::TweenSystem::Of(GetWorld());
//   tweens.Kill(engine::TweenTarget::Of(model), true);                  // complete running ones
//   tweens.PunchPosition(model, {0, 0, -0.2f}, 0.15f, 1, 1.0f);
//   m_Sequence = tweens.CreateSequence(engine::TweenTarget::Of(GetObject()));
//   m_Sequence.Append(tweens.Scale(shine, 1.0f, 0.5f).SetEase(engine::Ease::OutBack))
//       .Append(tweens.Fade(engine::TweenTarget::Of(group), get, set, 1.0f, 0.5f))
//       .OnComplete([this] { OnEntranceDone(); });
#pragma once

#include "engine/scene/FrameSystem.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/ext/quaternion_float.hpp>  // Required for: glm::quat

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Transform;
class World;

class TweenSystem final : public FrameSystem {
public:
    // Every tweened value travels as four floats (a quaternion as x, y, z, w).
    using Getter = InplaceFunction<glm::vec4(), k_TweenCallableBytes>;
    using Setter = InplaceFunction<void(const glm::vec4&), k_TweenCallableBytes>;

    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The tween system of `world` (every world has one).
    [[nodiscard]] static TweenSystem& Of(World& world);

    // Frame phase Tweens: advances every tween by the world's frame delta.
    void Step(World& world) override;
    // Advances every tween by `seconds` of game time.
    void Advance(float seconds);

    // --- value tweens ---
    // Tweens a float, glm::vec2, vec3, vec4 (colours) or glm::quat (shortest path) from the
    // value `getter` returns when the tween starts to `end`, writing through `setter`.
    template <typename T, typename Get, typename Set>
    Tween To(Get getter, Set setter, const T& end, float duration, TweenTarget target = {});

    // --- transforms (the target is the transform's scene object) ---
    Tween Move(Transform& transform, const glm::vec3& to, float duration);
    Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
    // Hops to `to` in world space, `jumps` times, each hop `height` above the straight path;
    // lands exactly on `to`.
    Tween Jump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration);
    Tween LocalJump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration);
    // Turns to Euler angles in degrees (z, then x, then y), in world or local space.
    Tween Rotate(Transform& transform, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Shortest);
    Tween Rotate(Transform& transform, const glm::quat& to, float duration);
    Tween LocalRotate(Transform& transform, const glm::vec3& euler, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween LocalRotate(Transform& transform, const glm::quat& to, float duration);
    Tween Scale(Transform& transform, const glm::vec3& to, float duration);
    Tween Scale(Transform& transform, float uniform, float duration);
    // Swings the local position (scale) out by `punch` and back around its start, `vibrato`
    // swings a second (at least two), the far side scaled by `elasticity` (0..1); ends
    // exactly where it began.
    Tween PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // The same punch for any vec3 reached through a getter and a setter.
    template <typename Get, typename Set>
    Tween Punch(TweenTarget target, Get getter, Set setter, const glm::vec3& punch, float duration, int vibrato = 10,
                float elasticity = 1.0f);

    // --- fades (the UI and render helpers wrap these for canvas groups, images, materials) ---
    // Tweens an alpha read by `getAlpha` and written by `setAlpha` to `toAlpha`.
    template <typename Get, typename Set>
    Tween Fade(TweenTarget target, Get getAlpha, Set setAlpha, float toAlpha, float duration);
    // Tweens the alpha of a colour to `toAlpha`; red, green and blue are read afresh each step,
    // so a colour change made meanwhile is kept.
    template <typename Get, typename Set>
    Tween FadeColour(TweenTarget target, Get getColour, Set setColour, float toAlpha, float duration);

    // --- sequences ---
    // An empty sequence; fill it with Append, Join, Insert and the rest before the next frame.
    Sequence CreateSequence(TweenTarget target = {});

    // --- stopping ---
    // Kills every tween and sequence of `target` (see TweenTarget::Matches), completing them
    // first when `complete`; returns how many. Steps inside sequences are not looked at.
    int Kill(TweenTarget target, bool complete = false);
    // Kills every tween and sequence.
    int KillAll(bool complete = false);

    // --- queries and settings ---
    // Tweens and sequences of `target` that are playing.
    [[nodiscard]] int PlayingCount(TweenTarget target) const;
    [[nodiscard]] int PlayingCount() const;
    // Slots the pool holds (grows to the peak number of tweens alive at once, never shrinks).
    [[nodiscard]] std::size_t PoolCapacity() const { return m_SlotCount; }
    // The easing of tweens that set none; applies to tweens made afterwards.
    void SetDefaultEase(Ease ease) { m_DefaultEase = ease; }
    [[nodiscard]] Ease DefaultEase() const { return m_DefaultEase; }

private:
    friend class Tween;
    friend class Sequence;
    struct Slot;
    struct SlotRef {
        std::uint32_t index;
        std::uint32_t generation;
    };
    enum class Kind : std::uint8_t { Lerp, Slerp, EulerTurn, Jump, Punch, Alpha, Callback, Sequence };
    class BusyScope;

    template <typename T>
    struct Value;
    template <typename T, typename Get>
    static Getter MakeGetter(Get getter);
    template <typename T, typename Set>
    static Setter MakeSetter(Set setter);

    // --- creating ---
    Tween Create(Kind kind, TweenTarget target, Getter getter, Setter setter, const glm::vec4& to, float duration);
    Tween CreateJump(Kind kind, Transform& transform, bool local, const glm::vec3& to, float height, int jumps,
                     float duration);
    Tween CreatePunch(TweenTarget target, Getter getter, Setter setter, const glm::vec3& punch, float duration,
                      int vibrato, float elasticity);
    std::uint32_t Allocate();
    [[nodiscard]] Slot& At(std::uint32_t index) const;
    [[nodiscard]] Slot* Find(SlotRef ref) const;
    [[nodiscard]] Slot* Find(const Tween& handle) const;
    [[nodiscard]] bool Alive(SlotRef ref) const { return Find(ref) != nullptr; }

    // --- playing ---
    void StepRoot(SlotRef ref, float dt);
    void Begin(Slot& slot);
    bool Play(SlotRef ref, float dt);
    void SkipLoops(Slot& slot, float& dt);
    bool StartLoop(SlotRef ref);
    bool EvaluateLoop(SlotRef ref);
    void Apply(Slot& slot, float eased);
    bool EvaluateSequence(SlotRef ref);
    bool RunStep(SlotRef sequence, std::uint32_t stepIndex, float at, bool forward);
    bool Rewind(SlotRef sequence);
    void Finish(SlotRef ref);
    void KillSlot(SlotRef ref, bool complete);
    void CompleteSlot(SlotRef ref);

    // --- handles ---
    [[nodiscard]] bool IsPlaying(const Tween& handle) const;
    [[nodiscard]] float Duration(const Tween& handle) const;
    void SetEase(const Tween& handle, Ease ease);
    void SetDelay(const Tween& handle, float seconds);
    void SetLoops(const Tween& handle, int loops, LoopType type);
    void SetTarget(const Tween& handle, TweenTarget target);
    void SetOnComplete(const Tween& handle, TweenCallback callback);
    void SetOnUpdate(const Tween& handle, TweenCallback callback);
    void AddStep(const Sequence& sequence, const Tween& step, float at);
    void AddCallbackStep(const Sequence& sequence, TweenCallback callback, float at);
    void AddInterval(const Sequence& sequence, float seconds);
    [[nodiscard]] float LastStepStart(const Sequence& sequence) const;
    [[nodiscard]] Slot* OpenSequence(const Sequence& sequence, const char* operation);
    void LinkStep(Slot& sequence, SlotRef sequenceRef, std::uint32_t stepIndex, float at);

    // --- freeing ---
    void Retire(std::uint32_t index);
    void Reclaim();
    void CompactActive();

    std::vector<std::unique_ptr<Slot[]>> m_Pages;  // never move, so a slot stays put while it plays
    std::size_t m_SlotCount = 0;
    std::vector<std::uint32_t> m_Free;
    std::vector<std::uint32_t> m_Retired;  // killed during a step or callback; freed when it is over
    std::vector<SlotRef> m_Active;         // top-level tweens and sequences, in creation order
    int m_Busy = 0;
    Ease m_DefaultEase = k_DefaultEase;
};

// ---------------------------------------------------------------------------------------
// Template members
// ---------------------------------------------------------------------------------------

template <typename T>
struct TweenSystem::Value {
    static_assert(sizeof(T) == 0, "tweened values are float, glm::vec2, glm::vec3, glm::vec4 or glm::quat");
};
template <>
struct TweenSystem::Value<float> {
    static constexpr Kind k_Kind = Kind::Lerp;
    static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenSystem::Value<glm::vec2> {
    static constexpr Kind k_Kind = Kind::Lerp;
    static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.0f, 0.0f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenSystem::Value<glm::vec3> {
    static constexpr Kind k_Kind = Kind::Lerp;
    static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.0f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenSystem::Value<glm::vec4> {
    static constexpr Kind k_Kind = Kind::Lerp;
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct TweenSystem::Value<glm::quat> {
    static constexpr Kind k_Kind = Kind::Slerp;
    static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return {v.w, v.x, v.y, v.z}; }
};

template <typename T, typename Get>
TweenSystem::Getter TweenSystem::MakeGetter(Get getter)
{
    if (detail::IsNullCallable(getter)) {
        return {};
    }
    return [get = std::move(getter)]() mutable { return Value<T>::Pack(static_cast<T>(get())); };
}

template <typename T, typename Set>
TweenSystem::Setter TweenSystem::MakeSetter(Set setter)
{
    if (detail::IsNullCallable(setter)) {
        return {};
    }
    return [set = std::move(setter)](const glm::vec4& v) mutable { set(Value<T>::Unpack(v)); };
}

template <typename T, typename Get, typename Set>
Tween TweenSystem::To(Get getter, Set setter, const T& end, float duration, TweenTarget target)
{
    return Create(Value<T>::k_Kind, target, MakeGetter<T>(std::move(getter)), MakeSetter<T>(std::move(setter)),
                  Value<T>::Pack(end), duration);
}

template <typename Get, typename Set>
Tween TweenSystem::Punch(TweenTarget target, Get getter, Set setter, const glm::vec3& punch, float duration,
                         int vibrato, float elasticity)
{
    return CreatePunch(target, MakeGetter<glm::vec3>(std::move(getter)), MakeSetter<glm::vec3>(std::move(setter)),
                       punch, duration, vibrato, elasticity);
}

template <typename Get, typename Set>
Tween TweenSystem::Fade(TweenTarget target, Get getAlpha, Set setAlpha, float toAlpha, float duration)
{
    return To<float>(std::move(getAlpha), std::move(setAlpha), toAlpha, duration, target);
}

template <typename Get, typename Set>
Tween TweenSystem::FadeColour(TweenTarget target, Get getColour, Set setColour, float toAlpha, float duration)
{
    return Create(Kind::Alpha, target, MakeGetter<glm::vec4>(std::move(getColour)),
                  MakeSetter<glm::vec4>(std::move(setColour)), {0.0f, 0.0f, 0.0f, toAlpha}, duration);
}

}  // namespace engine
