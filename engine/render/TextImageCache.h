// Textures of text lines shared by every label showing the same text at the same pixel size,
// so a row of blocks with the same number draws as one batch. Each entry holds the texture
// and the unlit, see-through material that draws it; it lives as long as a label holds it.
#pragma once

#include "engine/render/Material.h"

#include <glm/glm.hpp>  // Required for: glm::ivec2

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class TextImageCache {
public:
    struct Entry {
        std::string Text;
        int PixelSize = 0;
        glm::ivec2 Size{0};               // the texture's size in pixels
        std::shared_ptr<Texture> Picture;
        Material Surface;                 // unlit, see-through, white, textured with Picture
    };

    // The shared entry of `text` at `pixelSize` (clamped as TextImage clamps it); none for
    // empty text or when the text cannot be drawn. `previous` is the entry the caller held
    // until now: when nobody else holds it and the text is new, its texture is redrawn in
    // place rather than a new one made, so a counting label keeps one texture on the GPU.
    [[nodiscard]] static std::shared_ptr<const Entry> Acquire(std::string_view text, int pixelSize,
                                                              std::shared_ptr<const Entry> previous = nullptr);
    // How many times text has been drawn into a texture since the process started.
    [[nodiscard]] static std::uint64_t RenderCount() { return s_RenderCount; }
    // Entries some label still holds.
    [[nodiscard]] static std::size_t LiveCount();

private:
    using Key = std::pair<std::string, int>;

    [[nodiscard]] static std::shared_ptr<Entry> Find(const Key& key);
    [[nodiscard]] static std::shared_ptr<Entry> Make(const Key& key);
    static bool Redraw(Entry& entry, const Key& key);
    static void Forget(const Entry& entry);

    static std::map<Key, std::weak_ptr<Entry>, std::less<>> s_Entries;
    static std::uint64_t s_RenderCount;
};

}  // namespace engine
