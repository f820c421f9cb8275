// The primary pointer: the mouse, or the first finger on a touch screen. Everything that
// moves it goes through one injection API (the window's events, tests, the autoplay bot);
// injected events wait in a queue and become this frame's state when the input phase of
// World::Tick runs, so every component of a frame sees the same pointer.
//
// A press and a release injected for the same frame both show: PressedThisFrame and
// ReleasedThisFrame are then true together and Held is false. A second press while held
// counts as a move; a release while not held is ignored.
#pragma once

#include "engine/input/PointerEvent.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine {

class Pointer {
public:
    // --- injection (window, tests, bot); takes effect at the next input phase ---
    void Inject(const PointerEvent& event);
    void Inject(std::span<const PointerEvent> events);
    void Press(glm::vec2 position) { Inject({PointerEvent::Kind::Down, position}); }
    void MoveTo(glm::vec2 position) { Inject({PointerEvent::Kind::Move, position}); }
    void Release(glm::vec2 position) { Inject({PointerEvent::Kind::Up, position}); }
    // A press and a release at one point, both in the next frame.
    void Tap(glm::vec2 position);

    // --- this frame's state ---
    // Last known position in window pixels, y down from the top left.
    [[nodiscard]] glm::vec2 Position() const { return m_Position; }
    // How far the pointer moved since the previous frame, or since the press on the frame a
    // press begins (a finger landing somewhere new has not moved).
    [[nodiscard]] glm::vec2 Delta() const { return m_Position - m_PreviousPosition; }
    // Down at the end of this frame's events.
    [[nodiscard]] bool Held() const { return m_Held; }
    [[nodiscard]] bool PressedThisFrame() const { return m_Pressed; }
    [[nodiscard]] bool ReleasedThisFrame() const { return m_Released; }
    // Where the latest press began.
    [[nodiscard]] glm::vec2 PressPosition() const { return m_PressPosition; }
    // This frame's events in the order they happened (the UI routes them one by one).
    [[nodiscard]] std::span<const PointerEvent> FrameEvents() const { return m_FrameEvents; }

    // --- what the UI made of it (set by the UI router during the input phase) ---
    // The pointer is over a UI element that blocks the pointer (any raycast target).
    [[nodiscard]] bool IsOverUi() const { return m_OverUi; }
    // The current press began on an interactable UI widget: from that press up to and
    // including the frame of its release, the game should not treat it as its own.
    [[nodiscard]] bool IsCapturedByUi() const { return m_CapturedByUi; }
    void SetOverUi(bool over) { m_OverUi = over; }
    void SetCapturedByUi(bool captured) { m_CapturedByUi = captured; }

    // Applies the queued events as this frame's state (called by the input system).
    void BeginFrame();

private:
    void Apply(const PointerEvent& event);

    std::vector<PointerEvent> m_Queue;
    std::vector<PointerEvent> m_FrameEvents;
    glm::vec2 m_Position{0.0f};
    glm::vec2 m_PreviousPosition{0.0f};
    glm::vec2 m_PressPosition{0.0f};
    bool m_Held = false;
    bool m_Pressed = false;
    bool m_Released = false;
    bool m_OverUi = false;
    bool m_CapturedByUi = false;
};

}  // namespace engine
