// A material as templates write it: {"Color": "#E04030", "Pattern": "Stripes",
// "PatternCount": 6, "Transparent": false, "OnSolid": false, "Stack": 0}. The texture is a PNG below the content folder
// or a generated pattern; Color multiplies it either way.
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <glm/glm.hpp>  // Required for: colours and texture placement

#include <string>

namespace engine {

struct MaterialDescription {
    glm::vec4 Color{1.0f};
    std::string Texture;                    // PNG path below the content folder; "" for none
    std::string Pattern;                    // Checker, Stripes or Gradient instead of a file; "" for none
    glm::vec4 PatternFirst{1.0f};           // checker's top-left cell, the first stripe, the gradient's top
    glm::vec4 PatternSecond{0.0f, 0.0f, 0.0f, 1.0f};
    int PatternCount = 2;                   // cells per side or stripes
    bool Nearest = false;                   // sharp texels (patterns, pixel art) instead of smooth
    glm::vec2 TextureScale{1.0f};
    glm::vec2 TextureOffset{0.0f};
    bool Transparent = false;
    bool OnSolid = false;  // see-through, lying on an opaque face (see Material::OnSolid)
    int Stack = 0;
    bool Lit = true;

    static void DeclareFields(FieldList<MaterialDescription>& f);

    // True for "" and the pattern names above.
    [[nodiscard]] bool HasKnownPattern() const;
    // Equal for descriptions that make equal materials, so they can share one.
    [[nodiscard]] std::string Key() const;
    // Equal for descriptions that make equal generated textures.
    [[nodiscard]] std::string PatternKey() const;
};

}  // namespace engine
