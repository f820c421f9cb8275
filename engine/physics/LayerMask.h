// A set of layers that a ray cast or query cares about. Layer numbers and their names come
// from the engine's layer table (engine/scene/Layers.h), so the game builds a mask from the
// names it defined, such as "AttachmentItem", rather than from numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int k_LayerCount = 32;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : m_Bits(bits) {}

    // Every layer (the mask a query uses when it cares about none in particular).
    [[nodiscard]] static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    // No layer at all.
    [[nodiscard]] static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // The mask of one layer number; an out-of-range number gives the empty mask.
    [[nodiscard]] static constexpr LayerMask OfLayer(int layer)
    {
        return IsValidLayer(layer) ? LayerMask(1u << layer) : Nothing();
    }
    // The mask of the named layers; a name the layer table does not know is logged and left out.
    [[nodiscard]] static LayerMask FromNames(std::initializer_list<std::string_view> names);
    [[nodiscard]] static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < k_LayerCount; }

    [[nodiscard]] constexpr std::uint32_t Bits() const { return m_Bits; }
    [[nodiscard]] constexpr bool Contains(int layer) const { return (OfLayer(layer).m_Bits & m_Bits) != 0; }
    [[nodiscard]] constexpr LayerMask operator|(LayerMask other) const { return LayerMask(m_Bits | other.m_Bits); }
    [[nodiscard]] constexpr LayerMask operator&(LayerMask other) const { return LayerMask(m_Bits & other.m_Bits); }
    [[nodiscard]] constexpr LayerMask operator~() const { return LayerMask(~m_Bits); }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

private:
    std::uint32_t m_Bits = 0;
};

}  // namespace engine
