// Runs the world's multi-frame tasks once per frame (after delayed calls). A task bound to an
// owner object stops, its coroutine destroyed, once the owner is gone.
#pragma once

#include "engine/core/Object.h"
#include "engine/time/Task.h"

#include <cstdint>
#include <vector>

namespace engine {

class TaskRunner {
public:
    using Id = std::uint64_t;

    TaskRunner() = default;
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;
    ~TaskRunner();

    // Takes the task (already run up to its first wait); returns its id (0 if it had finished).
    Id Start(Task task, ObjectId owner = {});
    // Stops a task; its coroutine frame is destroyed at once. False if unknown or finished.
    bool Stop(Id id);
    [[nodiscard]] bool IsRunning(Id id) const;
    [[nodiscard]] std::size_t RunningCount() const { return m_Tasks.size(); }

    // The game time and frame number of the frame now running (set by the world before
    // Update, so a task started in this frame waits for the next one).
    void SetClock(float now, std::uint64_t frame)
    {
        m_Now = now;
        m_Frame = frame;
    }
    // Resumes every task whose wait is over at game time `now` of frame `frame`.
    void Step(float now, std::uint64_t frame);

private:
    struct Entry {
        Id id;
        Task::Handle handle;
        ObjectId owner;
        bool bound;
        std::uint64_t waitFrame;  // resume in a frame after this one
        float due;                // resume at or after this time
    };

    Id Adopt(Task::Handle handle, ObjectId owner, bool bound);
    void ArmWait(Entry& entry);
    [[nodiscard]] bool IsReady(const Entry& entry, float now, std::uint64_t frame) const;
    void Finish(Entry& entry);

    std::vector<Entry> m_Tasks;
    std::vector<Entry> m_Started;  // adopted during a step, merged after it
    Id m_NextId = 1;
    float m_Now = 0.0f;
    std::uint64_t m_Frame = 0;
    bool m_Stepping = false;
    Id m_Resuming = 0;          // the task running right now
    bool m_StopResuming = false;  // it asked to be stopped while running
};

}  // namespace engine
