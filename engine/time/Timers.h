// Delayed calls: a one-shot callback after some seconds of game time. A call may be bound to
// an owner object and is then dropped, unrun, if the owner is gone by then.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Timers {
public:
    using Id = std::uint64_t;

    // Runs `callback` once game time has advanced by `seconds` (at the earliest next frame).
    Id After(float seconds, std::function<void()> callback, ObjectId owner = {});
    // Drops a pending call; false when it already ran or never existed.
    bool Cancel(Id id);
    [[nodiscard]] bool IsPending(Id id) const;
    [[nodiscard]] std::size_t PendingCount() const { return m_Calls.size(); }

    // Runs every call that is due at `now`, in the order they are due (ties: first made
    // first). Calls made by a callback wait at least until the next step.
    void Step(float now);
    // The game time the timers last saw (for calls made between steps).
    void SetNow(float now) { m_Now = now; }

private:
    struct Call {
        Id id;
        float due;
        ObjectId owner;
        bool bound;
        std::function<void()> callback;
    };

    std::vector<Call> m_Calls;
    std::vector<Call> m_Due;
    Id m_NextId = 1;
    float m_Now = 0.0f;
};

}  // namespace engine
