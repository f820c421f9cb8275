// The input system of a world (FramePhase::Input): owns the primary pointer and the screen,
// turns the queued pointer events into this frame's state and lets the router (the UI) see
// them first. Reach it with PointerInput::Of(world).
#pragma once

#include "engine/input/Pointer.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/Screen.h"
#include "engine/scene/FrameSystem.h"

#include <memory>

namespace engine {

class PointerInput final : public FrameSystem {
public:
    explicit PointerInput(std::unique_ptr<PointerRouter> router = nullptr) : m_Router(std::move(router)) {}

    // The world's input system; nullptr (and a warning) when the world has none.
    [[nodiscard]] static PointerInput* Of(const World& world);

    [[nodiscard]] Pointer& GetPointer() { return m_Pointer; }
    [[nodiscard]] const Pointer& GetPointer() const { return m_Pointer; }
    [[nodiscard]] Screen& GetScreen() { return m_Screen; }
    [[nodiscard]] const Screen& GetScreen() const { return m_Screen; }
    [[nodiscard]] PointerRouter* Router() const { return m_Router.get(); }

    void Step(World& world) override;

private:
    Pointer m_Pointer;
    Screen m_Screen;
    std::unique_ptr<PointerRouter> m_Router;
};

}  // namespace engine
