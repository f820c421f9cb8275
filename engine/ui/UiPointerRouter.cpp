/*
 * Flattens the canvases into a list of clipped window-pixel rectangles in draw order and answers
 * pointer questions by searching it from the back. Route plays the frame's events in order against
 * that list; a press stores its button's object, which the next release takes and clears.
 * Delivering a hook marks the list stale, and it is rebuilt before the next search, since a
 * handler may change the UI.
 */
#include "engine/ui/UiPointerRouter.h"

#include "engine/input/Pointer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

void UiPointerRouter::Route(World& world, Pointer& pointer)
{
    m_HitsStale = true;  // the UI may have changed since the last frame
    for (const PointerEvent& event : pointer.FrameEvents()) {
        // A down and up that click one button within a single frame collect four times: before
        // each event, between pointer up and click, and after the loop.
        if (m_HitsStale) {
            CollectHits(world);
        }
        if (event.Type == PointerEvent::Kind::Down) {
            PressAt(event, pointer);
        } else if (event.Type == PointerEvent::Kind::Up) {
            ReleaseAt(event);
        }
    }
    if (m_HitsStale) {
        CollectHits(world);
    }
    pointer.SetOverUi(TopHit(pointer.Position()) != nullptr);
}

Graphic* UiPointerRouter::GraphicAt(const World& world, glm::vec2 point)
{
    // Collects whatever the flag says, as the UI may have changed since the last collection.
    CollectHits(world);
    const Hit* hit = TopHit(point);
    return hit ? hit->Target : nullptr;
}

Button* UiPointerRouter::ButtonAt(const World& world, glm::vec2 point)
{
    Graphic* graphic = GraphicAt(world, point);
    return graphic ? ButtonOf(*graphic) : nullptr;
}

void UiPointerRouter::CollectHits(const World& world)
{
    m_Hits.clear();
    Canvas::CollectRoots(world, m_Canvases);
    for (const Canvas* canvas : m_Canvases) {
        UiTree::Walk(*canvas, [this](const UiNode& node) {
            // Children are still visited, but they inherit the false flag and no group can turn it
            // back on.
            if (!node.BlocksPointer) {
                return;
            }
            const ScreenRect rect = node.Rect.Intersect(node.Clip);
            if (rect.IsEmpty()) {
                return;
            }
            for (const auto& component : node.Object->Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (graphic && graphic->IsActiveAndEnabled() && graphic->RaycastTarget()) {
                    m_Hits.push_back({graphic, rect});
                }
            }
        });
    }
    m_HitsStale = false;
}

// The result points into m_Hits, so it holds only until the next CollectHits.
const UiPointerRouter::Hit* UiPointerRouter::TopHit(glm::vec2 point) const
{
    for (auto it = m_Hits.rbegin(); it != m_Hits.rend(); ++it) {
        if (it->Rect.Contains(point)) {
            return &*it;
        }
    }
    return nullptr;
}

Button* UiPointerRouter::ButtonOf(const Graphic& graphic)
{
    for (SceneObject* object = &graphic.GetObject(); object; object = object->Parent()) {
        // A disabled button is passed over, so an enabled one further up can take the press.
        if (auto* button = object->GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
            return button;
        }
        // Tested after the button, so a Button on the canvas's own object still counts.
        if (object->GetComponent<Canvas>()) {
            break;  // widgets end at their canvas
        }
    }
    return nullptr;
}

void UiPointerRouter::PressAt(const PointerEvent& event, Pointer& pointer)
{
    m_PressTarget.Reset();
    const Hit* hit = TopHit(event.Position);
    Button* button = hit ? ButtonOf(*hit->Target) : nullptr;
    if (!button || !button->IsInteractableNow()) {
        pointer.SetCapturedByUi(false);
        return;
    }
    m_PressTarget = button->GetObject();
    pointer.SetCapturedByUi(true);
    Deliver(button->GetObject(), &Component::OnPointerDown, event);
}

void UiPointerRouter::ReleaseAt(const PointerEvent& event)
{
    SceneObject* pressed = m_PressTarget.GetLive();
    m_PressTarget.Reset();
    if (!pressed) {
        return;
    }
    // Sent wherever the pointer is now, even when it was dragged off the button.
    Deliver(*pressed, &Component::OnPointerUp, event);
    if (m_HitsStale) {
        CollectHits(pressed->GetWorld());
    }
    const Hit* hit = TopHit(event.Position);
    Button* button = hit ? ButtonOf(*hit->Target) : nullptr;
    // Judged on the fresh hits, so a pointer-up handler that disables or covers the button
    // prevents the click.
    if (button && &button->GetObject() == pressed && button->IsInteractableNow()) {
        Deliver(*pressed, &Component::OnPointerClick, event);
    }
}

void UiPointerRouter::Deliver(SceneObject& object, Hook hook, const PointerEvent& event)
{
    // A receiver may add components or change the UI: call a copy, and look again afterwards.
    m_Receivers.clear();
    for (const auto& component : object.Components()) {
        m_Receivers.push_back(component.get());
    }
    for (Component* receiver : m_Receivers) {
        // Checked just before each call, so a receiver disabled by an earlier one is skipped.
        if (receiver->IsActiveAndEnabled() && !receiver->IsDestroyRequested()) {
            (receiver->*hook)(event);
        }
    }
    m_HitsStale = true;
}

}  // namespace engine::ui
