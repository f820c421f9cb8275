// The project's layer table. Numbers 0 to 5 are the engine's own layers; the game's layers
// follow from 8 on, the names its Constant holder asks for.
#include "engine/physics/LayerMask.h"

#include <spdlog/spdlog.h>

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 8> k_Layers{{
    {"Default", 0},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
    {"Player", 8},
    {"AttachmentItem", 9},
    {"MergePlatform", 10},
}};

}  // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    for (const auto& [layerName, layer] : k_Layers) {
        if (layerName == name) {
            return layer;
        }
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer)
{
    for (const auto& [layerName, number] : k_Layers) {
        if (number == layer) {
            return layerName;
        }
    }
    return {};
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names)
{
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            spdlog::warn("LayerMask::FromNames: no layer named \"{}\"; left out of the mask", name);
            continue;
        }
        mask = mask | OfLayer(layer);
    }
    return mask;
}

}  // namespace engine
