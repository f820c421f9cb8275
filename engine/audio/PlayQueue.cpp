/*
 * Passes play requests through a ring in which each side stores only its own counter, after it has
 * finished with the slot.
 */
#include "engine/audio/PlayQueue.h"

namespace engine {

bool PlayQueue::Push(const PlayRequest& request)
{
    const std::uint32_t tail = m_Tail.load(std::memory_order_relaxed);
    // The counters run on and wrap at 32 bits; unsigned subtraction still gives the number
    // waiting.
    if (tail - m_Head.load(std::memory_order_acquire) >= k_Capacity) {
        return false;
    }
    m_Ring[tail % k_Capacity] = request;
    m_Tail.store(tail + 1, std::memory_order_release);
    return true;
}

bool PlayQueue::Pop(PlayRequest& request)
{
    const std::uint32_t head = m_Head.load(std::memory_order_relaxed);
    if (head == m_Tail.load(std::memory_order_acquire)) {
        return false;
    }
    request = m_Ring[head % k_Capacity];
    m_Head.store(head + 1, std::memory_order_release);
    return true;
}

}  // namespace engine
