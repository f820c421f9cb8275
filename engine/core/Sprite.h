// A picture for UI images and sprite renderers: a texture (or a part of one) and the borders that a sliced image
// keeps at their size. Sprites are found by name in the SpriteLibrary.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

class Texture;


struct Sprite {
    std::string Name;
    std::shared_ptr<Texture> Tex;
    glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 PixelSize{0.0f};             // size of the sprite's part of the texture
    glm::vec4 Border{0.0f};                // left, top, right, bottom, in the sprite's pixels
};

}  // namespace engine
