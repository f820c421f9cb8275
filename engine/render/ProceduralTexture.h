// Generated images for the game's art, which is made of primitives and generated textures:
// checkers (floors, the finish line), stripes (gates, barriers) and gradients (panels, sky).
#pragma once

#include "engine/core/Image.h"

namespace engine {

class ProceduralTexture {
public:
    // A square of `size` pixels split into `cells` x `cells` squares, `first` in the top left.
    [[nodiscard]] static Image Checker(int size, int cells, glm::u8vec4 first, glm::u8vec4 second);
    // `count` equal stripes alternating `first` and `second`, left to right or top to bottom.
    [[nodiscard]] static Image Stripes(int width, int height, int count, glm::u8vec4 first, glm::u8vec4 second,
                                       bool vertical = true);
    // A vertical blend from `top` to `bottom`.
    [[nodiscard]] static Image Gradient(int width, int height, glm::u8vec4 top, glm::u8vec4 bottom);
};

}  // namespace engine
