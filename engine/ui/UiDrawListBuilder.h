// Builds a frame's UI draw list from the canvases of a world: canvases in draw order, and in
// each one every active, enabled graphic in hierarchy order. Keeps its scratch memory between
// frames.
#pragma once

#include "engine/ui/UiDrawList.h"

#include <vector>

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;

class UiDrawListBuilder {
public:
    // Clears `list` and fills it with this frame's UI.
    void Build(const World& world, UiDrawList& list);

private:
    std::vector<Canvas*> m_Canvases;
};

}  // namespace engine::ui
