// The light and background of a scene: one directional light with ambient so that shapes
// read clearly, a sky gradient behind everything and fog that fades distant track into it.
// It can be kept as a configuration asset (config/<Name>.json with "type": "RenderEnvironment").
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <glm/glm.hpp>  // Required for: colours and directions

#include <string_view>

namespace engine {

struct RenderEnvironment {
    static constexpr std::string_view k_TypeName = "RenderEnvironment";
    // The asset every scene is lit by: config/Environment.json.
    static constexpr std::string_view k_AssetName = "Environment";

    glm::vec3 LightDirection{-0.35f, -0.8f, 0.45f};  // the way the light travels (normalised when drawn)
    glm::vec3 LightColor{0.75f, 0.73f, 0.7f};
    glm::vec3 AmbientColor{0.42f, 0.44f, 0.5f};
    glm::vec3 SkyTopColor{0.36f, 0.6f, 0.92f};
    glm::vec3 SkyHorizonColor{0.82f, 0.9f, 0.98f};   // also the fog colour
    bool FogEnabled = true;
    float FogStart = 60.0f;  // distance from the camera where fog begins
    float FogEnd = 160.0f;   // distance where only fog is left

    static void DeclareFields(FieldList<RenderEnvironment>& f);
};

}  // namespace engine
