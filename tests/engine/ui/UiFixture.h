// A world with one screen-space canvas, and helpers to place rect-transformed widgets on it,
// for the UI tests.
#pragma once

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace uitest {

// Tests fill this by position with nested braces, and all five members have the same type, so
// reordering them would still compile and silently misplace widgets. An empty spec is a 100 x 100
// rectangle in the middle of its parent.
struct RectSpec {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 position{0.0f};
};

class UiFixture : public ::testing::Test {
protected:
    // Sixty frames make one second, which tests rely on when they count frames.
    static constexpr float k_Dt = 1.0f / 60.0f;

    // These members initialise in the order they are declared: the pointer input and the canvas
    // are both made from the world, so it has to come first.
    engine::World world;
    engine::PointerInput& input = *engine::PointerInput::Of(world);
    engine::SceneObject& canvasObject = MakeCanvas();

    engine::SceneObject& MakeCanvas(int sortOrder = 0)
    {
        engine::SceneObject& object = world.CreateObject("Canvas");
        auto& canvas = object.AddComponent<engine::ui::Canvas>();
        canvas.SetSortOrder(sortOrder);
        canvas.SetFitSafeArea(false);
        return object;
    }

    // Sets size and insets together, so a call without insets clears earlier ones.
    void SetScreen(glm::ivec2 size, engine::SafeAreaInsets insets = {})
    {
        input.GetScreen().SetSize(size);
        input.GetScreen().SetSafeAreaInsets(insets);
    }

    engine::SceneObject& MakeRect(const char* name, engine::SceneObject* parent, const RectSpec& spec)
    {
        // Without a parent the widget lands on the fixture's first canvas; for another canvas,
        // pass its object.
        engine::SceneObject& object = world.CreateObject(name, parent ? parent : &canvasObject);
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        rect.SetAnchors(spec.anchorMin, spec.anchorMax);
        rect.SetPivot(spec.pivot);
        rect.SetSizeDelta(spec.sizeDelta);
        // Positive y moves down: 240 from the centre is y 1200 on the reference screen.
        rect.SetAnchoredPosition(spec.position);
        return object;
    }

    // A centred image of `size` at `position` (canvas units from the centre) with a button.
    engine::ui::Button& MakeButton(const char* name, glm::vec2 position, glm::vec2 size = {200.0f, 100.0f},
                                   engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject& object = MakeRect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position});
        object.AddComponent<engine::ui::Image>();
        return object.AddComponent<engine::ui::Button>();
    }

    engine::Pointer& pointer() { return input.GetPointer(); }
};

}  // namespace uitest
