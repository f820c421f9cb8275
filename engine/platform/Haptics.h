// Haptic feedback through SDL's haptic devices where one exists; elsewhere (desktops without
// a rumble device, headless runs) every call does nothing. At most one pulse per frame.
#pragma once

#include <cstdint>

struct _SDL_Haptic;

namespace engine {

class Haptics {
public:
    [[nodiscard]] static Haptics& Instance();

    // Opens the first haptic device if SDL's haptic subsystem can be started; safe to repeat.
    void Initialize();
    [[nodiscard]] bool HasDevice() const { return m_Device != nullptr; }
    // A short pulse; a second call in the same frame is dropped. Returns whether it pulsed.
    bool Pulse(std::uint64_t frame, float seconds = 0.05f, float strength = 0.5f);
    void Shutdown();

private:
    Haptics() = default;
    ~Haptics();

    _SDL_Haptic* m_Device = nullptr;
    bool m_Initialized = false;
    std::uint64_t m_LastPulseFrame = ~std::uint64_t{0};
};

}  // namespace engine
