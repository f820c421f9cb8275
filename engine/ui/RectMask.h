// Clips everything below its object to its rectangle: drawing is cut at the edges and the
// pointer does not reach the hidden parts (scrolling lists, bars that fill inside a frame).
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
