// The walk over the UI that layout, drawing and pointer routing share. Each object below a
// canvas becomes a node: its rectangle in its own local space (canvas units, y down), the
// mapping of that space to window pixels, and what the canvas groups and masks above it
// make of it. Nodes are computed on the fly from the current data, so the layout is always
// that of the current window size and never goes stale.
//
// Draw order is hierarchy order: a parent before its children, siblings first to last; the
// last drawn is on top. An object without a RectTransform takes its parent's rectangle.
#pragma once

#include "engine/input/ScreenRect.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine::ui {

class Canvas;

struct UiNode {
    SceneObject* Object = nullptr;
    glm::vec2 Min{0.0f};      // the rectangle in its local space, canvas units
    glm::vec2 Max{0.0f};
    glm::vec2 Scale{1.0f};    // local space to window pixels: pixel = local * Scale + Offset
    glm::vec2 Offset{0.0f};
    ScreenRect Rect;          // the rectangle in window pixels
    ScreenRect Clip;          // drawing and the pointer are cut to this (masks above it)
    float Alpha = 1.0f;       // canvas-group alpha, multiplied down
    bool BlocksPointer = true;  // every canvas group above blocks the pointer

    // A point of the local space in window pixels.
    [[nodiscard]] glm::vec2 ToPixels(glm::vec2 local) const { return local * Scale + Offset; }
    // The rectangle's size in canvas units, before scale.
    [[nodiscard]] glm::vec2 LocalSize() const { return Max - Min; }
};

class UiTree {
public:
    // The node of a canvas's own object: the canvas's content rectangle.
    [[nodiscard]] static UiNode RootNode(const Canvas& canvas);
    // The node of `child`, an object directly below the object of `parent`.
    [[nodiscard]] static UiNode ChildNode(const UiNode& parent, SceneObject& child);
    // The node of any object below an enabled canvas (walking up to it); none otherwise.
    [[nodiscard]] static std::optional<UiNode> NodeOf(SceneObject& object);

    // Calls visit(node) for the canvas's object and every active object below it, in draw
    // order. Objects whose destruction was asked for are skipped with their children.
    template <typename Fn>
    static void Walk(const Canvas& canvas, Fn&& visit);

private:
    template <typename Fn>
    static void WalkChildren(const UiNode& node, Fn& visit);
};

// --- template members ---

template <typename Fn>
void UiTree::Walk(const Canvas& canvas, Fn&& visit)
{
    const UiNode root = RootNode(canvas);
    visit(root);
    WalkChildren(root, visit);
}

template <typename Fn>
void UiTree::WalkChildren(const UiNode& node, Fn& visit)
{
    const auto& children = node.Object->Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = *children[i];
        if (!child.ActiveSelf() || child.IsDestroyRequested()) {
            continue;
        }
        const UiNode childNode = ChildNode(node, child);
        visit(childNode);
        WalkChildren(childNode, visit);
    }
}

}  // namespace engine::ui
