#include "engine/platform/Haptics.h"

#include "engine/scene/World.h"

#include <SDL.h>  // Required for: SDL_Haptic* rumble functions
#include <spdlog/spdlog.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // Required for: EM_JS

// A browser buzzes through navigator.vibrate where the phone has a motor (desktops and some
// phones' browsers have no such call). Before the player's first touch it refuses the call and
// says so on the console, so none is made then.
// clang-format off
EM_JS(int, tg_can_vibrate, (), {
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
EM_JS(void, tg_vibrate, (int milliseconds), {
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) {
        return;
    }
    navigator.vibrate(milliseconds);
});
// clang-format on
#endif

namespace engine {

Haptics::~Haptics()
{
    Shutdown();
}

void Haptics::Initialize()
{
    if (m_Initialized) {
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        spdlog::info("Haptics: no window (yet), no haptic feedback");
        return;  // a window opened later asks again
    }
    m_Initialized = true;
#ifdef __EMSCRIPTEN__
    m_Vibrates = tg_can_vibrate() != 0;
    spdlog::info("Haptics: {}", m_Vibrates ? "the browser's vibration" : "the browser has no vibration");
#else
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) {
        spdlog::info("Haptics: no haptic device");
        return;
    }
    m_Device = SDL_HapticOpen(0);
    if (m_Device && SDL_HapticRumbleInit(m_Device) != 0) {
        SDL_HapticClose(m_Device);
        m_Device = nullptr;
    }
    spdlog::info("Haptics: {}", m_Device ? "device ready" : "device without rumble");
#endif
}

bool Haptics::Pulse(float seconds, float strength)
{
    const std::uint64_t frame = m_World.FrameCount();
    if (!m_Enabled || (m_PulsedOnce && frame == m_LastPulseFrame)) {
        return false;
    }
    m_PulsedOnce = true;
    m_LastPulseFrame = frame;
    ++m_PulseCount;
#ifdef __EMSCRIPTEN__
    if (m_Vibrates) {
        tg_vibrate(std::max(1, static_cast<int>(seconds * 1000.0f)));
    }
#endif
    if (m_Device && SDL_HapticRumblePlay(m_Device, strength, static_cast<Uint32>(seconds * 1000.0f)) != 0) {
        spdlog::debug("Haptics: the pulse did not play ({})", SDL_GetError());
    }
    return true;
}

void Haptics::Shutdown()
{
    if (m_Device) {
        SDL_HapticClose(m_Device);
        m_Device = nullptr;
    }
}

}  // namespace engine
