// Gives the UI the pointer before the game. Each frame, during the input phase, it finds what
// lies under each pointer event: the topmost graphic that catches the pointer (drawn last,
// on the highest canvas), in a branch whose canvas groups block the pointer, inside every mask
// above it. The widget hit is the nearest enabled Button at or above that graphic.
//
// - Down on an interactable button: pointer down to every enabled component of its object,
//   and the press is captured by the UI (Pointer::IsCapturedByUi) until it ends.
// - Up after such a press: pointer up to the same object; and, when the release is over the
//   same button and it is still interactable, pointer click.
// - A press anywhere else reaches no widget and is left to the game. A press on a
//   non-interactable button sends nothing.
// Pointer::IsOverUi says whether the pointer is over any graphic that catches it.
#pragma once

#include "engine/input/PointerRouter.h"
#include "engine/input/ScreenRect.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
struct PointerEvent;
}

namespace engine::ui {

class Button;
class Canvas;
class Graphic;

class UiPointerRouter final : public PointerRouter {
public:
    void Route(World& world, Pointer& pointer) override;

    // The topmost graphic catching the pointer at a point (window pixels), or nullptr.
    [[nodiscard]] Graphic* GraphicAt(const World& world, glm::vec2 point);
    // The button a press at that point would reach (interactable or not), or nullptr.
    [[nodiscard]] Button* ButtonAt(const World& world, glm::vec2 point);

private:
    using Hook = void (Component::*)(const PointerEvent&);
    struct Hit {
        Graphic* Target;
        ScreenRect Rect;  // clipped by the masks above it
    };

    void CollectHits(const World& world);
    [[nodiscard]] const Hit* TopHit(glm::vec2 point) const;
    [[nodiscard]] static Button* ButtonOf(const Graphic& graphic);
    void PressAt(const PointerEvent& event, Pointer& pointer);
    void ReleaseAt(const PointerEvent& event);
    void Deliver(SceneObject& object, Hook hook, const PointerEvent& event);

    std::vector<Canvas*> m_Canvases;
    std::vector<Hit> m_Hits;
    std::vector<Component*> m_Receivers;
    bool m_HitsStale = true;
    Ref<SceneObject> m_PressTarget;  // the button object the current press began on
};

}  // namespace engine::ui
