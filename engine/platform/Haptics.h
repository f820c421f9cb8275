// Haptic feedback through SDL's haptic devices where one exists, in a browser through its
// vibration call where it has one; elsewhere (desktops without a rumble device, headless runs)
// nothing buzzes. A world owns one (world.Services()), and it
// gives at most one pulse per frame of that world however many callers ask.
#pragma once

#include <cstdint>

struct _SDL_Haptic;

namespace engine {

class World;

class Haptics {
public:
    explicit Haptics(const World& world) : m_World(world) {}
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Opens the first haptic device if SDL's haptic subsystem can be started; safe to repeat.
    // Without a window there is none, and a call once a window is open looks again.
    void Initialize();
    [[nodiscard]] bool HasDevice() const { return m_Device != nullptr || m_Vibrates; }
    // The player's choice: while off, no pulse counts or buzzes.
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    [[nodiscard]] bool Enabled() const { return m_Enabled; }
    // A short pulse; a second call in the same frame is dropped, and so is every call while
    // haptics are off. Returns whether it counted (the device, where there is one, then buzzes).
    bool Pulse(float seconds = 0.05f, float strength = 0.5f);
    // How many pulses counted so far: one per frame at most, with or without a device.
    [[nodiscard]] std::uint64_t PulseCount() const { return m_PulseCount; }
    void Shutdown();

private:
    const World& m_World;
    _SDL_Haptic* m_Device = nullptr;
    bool m_Vibrates = false;  // a browser with navigator.vibrate
    bool m_Initialized = false;
    bool m_Enabled = true;
    bool m_PulsedOnce = false;
    std::uint64_t m_LastPulseFrame = 0;
    std::uint64_t m_PulseCount = 0;
};

}  // namespace engine
