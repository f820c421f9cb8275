#include "engine/time/Task.h"

#include <spdlog/spdlog.h>

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {

// Free lists of coroutine frames in 64-byte size classes up to 2 KiB; larger frames use the
// heap directly. Tasks run on the main thread only.
constexpr std::size_t k_ClassBytes = 64;
constexpr std::size_t k_Classes = 32;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TG_TASK_FRAMES_UNPOOLED 1  // clang's AddressSanitizer
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TG_TASK_FRAMES_UNPOOLED)
constexpr bool k_PoolFrames = false;  // let AddressSanitizer see every frame's life
#else
constexpr bool k_PoolFrames = true;
#endif

std::array<std::vector<void*>, k_Classes>& FreeLists()
{
    // Never freed: frames handed back after static destruction still find their list.
    static auto* lists = new std::array<std::vector<void*>, k_Classes>();
    return *lists;
}

std::size_t ClassOf(std::size_t size)
{
    return (size + k_ClassBytes - 1) / k_ClassBytes;  // 1-based; 0 never happens
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size)
{
    const std::size_t cls = ClassOf(size);
    if (k_PoolFrames && cls < k_Classes) {
        auto& list = FreeLists()[cls];
        if (!list.empty()) {
            void* frame = list.back();
            list.pop_back();
            return frame;
        }
        return ::operator new(cls * k_ClassBytes);
    }
    return ::operator new(size);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    const std::size_t cls = ClassOf(size);
    if (k_PoolFrames && cls < k_Classes) {
        try {
            FreeLists()[cls].push_back(frame);
            return;
        } catch (...) {
            // out of memory for the list itself: give the frame back instead
        }
        ::operator delete(frame);
        return;
    }
    ::operator delete(frame);
}

Task& Task::operator=(Task&& other) noexcept
{
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Task::~Task()
{
    if (m_Handle) {
        m_Handle.destroy();
    }
}

void Task::ReportError(Handle handle)
{
    const std::exception_ptr error = handle.promise().error;
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        spdlog::error("A multi-frame task ended with an error: {}", e.what());
    } catch (...) {
        spdlog::error("A multi-frame task ended with an unknown error");
    }
}

void Task::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept
{
    // The awaited coroutine moves to the runner, which schedules it beside the awaiting one.
    awaiting.promise().wait = {TaskWait::Kind::Task, 0.0f, 0, m_Handle.address()};
    m_Handle = {};
}

}  // namespace engine
