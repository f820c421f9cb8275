// The table of layer names (0-31). The engine knows "Default" (0) and "UI" (5); the game
// defines its own layers at start-up. Layer masks are bit sets of layer numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Layers {
    static constexpr int k_Count = 32;
    static constexpr int k_Default = 0;
    static constexpr int k_UI = 5;

    // Names layer `layer`; false (with a warning) when it is out of range or already has
    // another name.
    static bool Define(int layer, std::string_view name);
    // The layer of that name, or -1.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    [[nodiscard]] static std::string LayerToName(int layer);
    // The mask of the named layers (unknown names add nothing).
    [[nodiscard]] static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    [[nodiscard]] static constexpr std::uint32_t MaskOf(int layer)
    {
        return layer >= 0 && layer < k_Count ? (1u << layer) : 0u;
    }
};

}  // namespace engine
