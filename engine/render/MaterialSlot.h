// The material a renderer draws with: the shared material, or after the first write the
// renderer's own copy of it, so that tinting one block does not tint every block.
#pragma once

#include "engine/render/Material.h"

#include <memory>

namespace engine {

class MaterialSlot {
public:
    MaterialSlot() = default;
    explicit MaterialSlot(std::shared_ptr<Material> shared) : m_Shared(std::move(shared)) {}
    // A copied renderer shares the same material and gets its own copy of the own one.
    MaterialSlot(const MaterialSlot& other);
    MaterialSlot& operator=(const MaterialSlot& other);
    MaterialSlot(MaterialSlot&&) noexcept = default;
    MaterialSlot& operator=(MaterialSlot&&) noexcept = default;
    ~MaterialSlot() = default;

    // The material shared with other renderers (edits show on all of them).
    [[nodiscard]] const std::shared_ptr<Material>& Shared() const { return m_Shared; }
    // Uses another shared material and drops this renderer's own copy.
    void SetShared(std::shared_ptr<Material> shared);
    // This renderer's own material, copied from the shared one on first use (a default
    // material when there is none); later edits of the shared material no longer show.
    [[nodiscard]] Material& Own();
    // True once Own has made the copy.
    [[nodiscard]] bool HasOwn() const { return m_Own != nullptr; }
    // What draws: the own copy if any, else the shared material; null when neither exists.
    [[nodiscard]] const Material* Current() const { return m_Own ? m_Own.get() : m_Shared.get(); }

private:
    std::shared_ptr<Material> m_Shared;
    std::unique_ptr<Material> m_Own;
};

}  // namespace engine
