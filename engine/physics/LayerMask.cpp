// Masks from layer names, looked up in the engine's layer table.
#include "engine/physics/LayerMask.h"

#include "engine/scene/Layers.h"

#include <spdlog/spdlog.h>

namespace engine {

static_assert(LayerMask::k_LayerCount == Layers::k_Count, "a mask holds every layer of the table");

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names)
{
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            spdlog::warn("LayerMask::FromNames: no layer named \"{}\"; left out of the mask", name);
            continue;
        }
        mask = mask | OfLayer(layer);
    }
    return mask;
}

}  // namespace engine
