/*
 * Keeps one table of 32 names for the whole process, indexed by layer number, which Define fills
 * and the lookups and Mask read. An empty string marks a slot without a name.
 */
#include "engine/scene/Layers.h"

#include <spdlog/spdlog.h>

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::k_Count>& Names()
{
    static std::array<std::string, Layers::k_Count> names = [] {
        std::array<std::string, Layers::k_Count> n;
        n[Layers::k_Default] = "Default";
        n[Layers::k_UI] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

bool Layers::Define(int layer, std::string_view name)
{
    if (layer < 0 || layer >= k_Count || name.empty()) {
        spdlog::warn("Layers: cannot name layer {} \"{}\"", layer, name);
        return false;
    }
    std::string& slot = Names()[static_cast<std::size_t>(layer)];
    // Defining a layer again under the same name succeeds, so repeated start-up code does no harm;
    // a taken slot keeps its first name.
    if (!slot.empty() && slot != name) {
        spdlog::warn("Layers: layer {} is already \"{}\", not \"{}\"", layer, slot, name);
        return false;
    }
    slot = name;
    return true;
}

int Layers::NameToLayer(std::string_view name)
{
    const auto& names = Names();
    for (int i = 0; i < k_Count; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer)
{
    return layer >= 0 && layer < k_Count ? Names()[static_cast<std::size_t>(layer)] : std::string();
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names)
{
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        // An unknown name gives -1, which MaskOf turns into 0. "Default" and "UI" together give 1
        // | 32 = 33.
        mask |= MaskOf(NameToLayer(name));
    }
    return mask;
}

}  // namespace engine
