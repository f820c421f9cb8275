// Multi-frame tasks: C++20 coroutines that the world's TaskRunner resumes on game time.
//
//   engine::Task Blink(Ref<SceneObject> target) {
//       co_await engine::WaitSeconds(0.5f);
//       if (target) target->SetActive(false);
//       co_await engine::NextFrame();
//   }
//   world.GetTasks().Start(Blink(obj), obj.Id());
//
// A task runs at once up to its first wait when it is created. Awaiting another Task waits
// until that one has finished (the awaited task is scheduled by the same runner).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

struct TaskWait {
    enum class Kind { None, Frame, Seconds, Task };
    Kind kind = Kind::None;
    float seconds = 0.0f;       // for Seconds: how long, turned into a due time by the runner
    std::uint64_t task = 0;     // for Task: the runner id of the awaited task
    void* awaited = nullptr;    // for Task: the awaited coroutine, if not yet scheduled
};

class Task {
public:
    struct promise_type {
        TaskWait wait;
        bool done = false;
        std::exception_ptr error;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept
        {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Coroutine frames come from a small free list, so steady play does not allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : m_Handle(handle) {}
    Task(Task&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    [[nodiscard]] bool IsDone() const { return !m_Handle || m_Handle.promise().done; }
    // Logs the error the coroutine ended with, if any.
    void ReportError() const
    {
        if (m_Handle) {
            ReportError(m_Handle);
        }
    }
    static void ReportError(Handle handle);
    // Gives up ownership of the coroutine (the runner takes it).
    [[nodiscard]] Handle Release() { return std::exchange(m_Handle, {}); }

    // co_await task: wait until it has finished.
    bool await_ready() const noexcept { return IsDone(); }
    void await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle m_Handle;
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
    {
        h.promise().wait = {TaskWait::Kind::Frame};
    }
    void await_resume() const noexcept {}
};

// co_await WaitSeconds(s): resume in the first frame at least s seconds of game time later.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
    {
        h.promise().wait = {TaskWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine

namespace engine {

// co_await WaitForTask(id): resume once the runner's task `id` has finished or was stopped.
struct WaitForTask {
    std::uint64_t id;
    explicit WaitForTask(std::uint64_t taskId) : id(taskId) {}
    bool await_ready() const noexcept { return id == 0; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept
    {
        h.promise().wait = {TaskWait::Kind::Task, 0.0f, id};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
