// The play requests on their way from the game thread to the mixing thread: a fixed ring of
// one producer and one consumer, without locks or allocation, so the audio callback never
// waits for the game. A request that finds the ring full is dropped (a sound a few
// milliseconds late would be lost in the burst that filled it anyway).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace engine {

struct PlayRequest {
    int Clip = -1;
    float Gain = 1.0f;
    float Pitch = 1.0f;  // playback speed: 1.1 plays 10 % higher and shorter
};

class PlayQueue {
public:
    static constexpr std::uint32_t k_Capacity = 64;

    // Game thread only. False when the ring is full and the request was dropped.
    bool Push(const PlayRequest& request);
    // Mixing thread only. False when no request waits.
    bool Pop(PlayRequest& request);

private:
    std::array<PlayRequest, k_Capacity> m_Ring{};
    alignas(64) std::atomic<std::uint32_t> m_Head{0};  // next to read; written by the consumer
    alignas(64) std::atomic<std::uint32_t> m_Tail{0};  // next to write; written by the producer
};

}  // namespace engine
