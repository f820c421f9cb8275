/*
 * Drives coroutines frame by frame: an entry holds a coroutine's handle, its owner and its armed
 * wait. Step resumes the entries whose wait is over, then finishes them or arms the wait they left
 * in their promise. The runner owns the handles it adopts, and an empty handle marks an ended
 * entry until Step erases it. Waits count from m_Now and m_Frame, so the clock must be current
 * before a task is started.
 */
#include "engine/time/TaskRunner.h"

#include <algorithm>
#include <utility>

namespace engine {

TaskRunner::~TaskRunner()
{
    for (Entry& entry : m_Tasks) {
        entry.handle.destroy();
    }
    for (Entry& entry : m_Started) {
        entry.handle.destroy();
    }
}

TaskRunner::Id TaskRunner::Start(Task task, ObjectId owner)
{
    if (task.IsDone()) {
        task.ReportError();  // finished (or failed) before its first wait
        return 0;
    }
    return Adopt(task.Release(), owner, !owner.IsNull());
}

TaskRunner::Id TaskRunner::Adopt(Task::Handle handle, ObjectId owner, bool bound)
{
    Entry entry{m_NextId++, handle, owner, bound, m_Frame, m_Now};
    // Arming may adopt an awaited child first, so outside a step the child sits ahead of its
    // parent in m_Tasks and both can end in one step.
    ArmWait(entry);
    const Id id = entry.id;
    (m_Stepping ? m_Started : m_Tasks).push_back(entry);
    return id;
}

void TaskRunner::ArmWait(Entry& entry)
{
    TaskWait& wait = entry.handle.promise().wait;
    entry.waitFrame = m_Frame;
    entry.due = m_Now;
    if (wait.kind == TaskWait::Kind::Seconds) {
        entry.due = m_Now + wait.seconds;
    } else if (wait.kind == TaskWait::Kind::Task && wait.awaited != nullptr) {
        auto child = Task::Handle::from_address(wait.awaited);
        wait.awaited = nullptr;
        // The child inherits owner and binding, so it ends with the same owner. Ids start at 1, so
        // a wait on 0 counts as over at the next check.
        wait.task = child.promise().done ? 0 : Adopt(child, entry.owner, entry.bound);
        if (wait.task == 0) {
            Task::ReportError(child);
            child.destroy();
        }
    }
}

bool TaskRunner::Stop(Id id)
{
    if (id != 0 && id == m_Resuming) {
        m_StopResuming = true;  // cannot destroy a coroutine from inside itself
        return true;
    }
    for (auto* list : {&m_Tasks, &m_Started}) {
        auto it = std::find_if(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; });
        if (it != list->end() && it->handle) {
            // The entry stays in place with an empty handle: erasing it here would shift the
            // entries Step is indexing.
            it->handle.destroy();
            it->handle = {};
            return true;
        }
    }
    return false;
}

bool TaskRunner::IsRunning(Id id) const
{
    for (const auto* list : {&m_Tasks, &m_Started}) {
        const bool found = std::any_of(list->begin(), list->end(),
                                       [id](const Entry& e) { return e.id == id && e.handle; });
        if (found) {
            return true;
        }
    }
    return false;
}

bool TaskRunner::IsReady(const Entry& entry, float now, std::uint64_t frame) const
{
    const TaskWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
    case TaskWait::Kind::None:
    // A wait armed in frame 10 ends in frame 11 at the earliest.
    case TaskWait::Kind::Frame: return frame > entry.waitFrame;
    case TaskWait::Kind::Seconds: return now >= entry.due;
    case TaskWait::Kind::Task: return !IsRunning(wait.task);
    }
    return true;
}

void TaskRunner::Finish(Entry& entry)
{
    Task::ReportError(entry.handle);
    entry.handle.destroy();
    entry.handle = {};
}

void TaskRunner::Step(float now, std::uint64_t frame)
{
    m_Now = now;
    m_Frame = frame;
    m_Stepping = true;
    // Index loop: entries are only appended to m_Started during the walk.
    for (std::size_t i = 0; i < m_Tasks.size(); ++i) {
        Entry& entry = m_Tasks[i];
        if (!entry.handle) {
            continue;
        }
        // Tested before the wait, so a task whose owner is gone does not sit out its remaining
        // time.
        if (entry.bound && Object::Resolve(entry.owner) == nullptr) {
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        if (!IsReady(entry, now, frame)) {
            continue;
        }
        entry.handle.promise().wait = {};
        m_Resuming = entry.id;
        entry.handle.resume();
        m_Resuming = 0;
        Entry& resumed = m_Tasks[i];
        // The coroutine is suspended again and can be destroyed. The stop is tested before done,
        // so an error raised after the request is dropped with the frame.
        if (std::exchange(m_StopResuming, false)) {
            resumed.handle.destroy();
            resumed.handle = {};
        } else if (resumed.handle.promise().done) {
            Finish(resumed);
        } else {
            ArmWait(resumed);
        }
    }
    m_Stepping = false;
    std::erase_if(m_Tasks, [](const Entry& e) { return !e.handle; });
    // Tasks started during this step get their first check in the next one.
    m_Tasks.insert(m_Tasks.end(), m_Started.begin(), m_Started.end());
    m_Started.clear();
}

}  // namespace engine
