// The shared text textures: lookup, first drawing, redrawing in place and forgetting.
#include "engine/render/TextImageCache.h"

#include "engine/render/TextImage.h"

#include <algorithm>

namespace engine {

// Holds weak pointers, so the map keeps no texture alive; an entry dies with its last outside
// holder and leaves an expired slot behind.
std::map<TextImageCache::Key, std::weak_ptr<TextImageCache::Entry>, std::less<>> TextImageCache::s_Entries;
std::uint64_t TextImageCache::s_RenderCount = 0;

std::shared_ptr<const TextImageCache::Entry> TextImageCache::Acquire(std::string_view text, int pixelSize,
                                                                       std::shared_ptr<const Entry> previous)
{
    // Clamped before any comparison, so requests for 300 and 256 pixels both become 256 and share
    // one entry.
    const Key key(std::string(text), TextImage::ClampPixelSize(pixelSize));
    if (previous && previous->Text == key.first && previous->PixelSize == key.second) {
        return previous;
    }
    if (key.first.empty()) {
        return nullptr;
    }
    if (std::shared_ptr<Entry> shared = Find(key)) {
        return shared;
    }
    // The cache made every entry it hands out, so it may change one nobody else holds.
    if (previous && previous.use_count() == 1) {
        std::shared_ptr<Entry> own = std::const_pointer_cast<Entry>(std::move(previous));
        // Must come before Redraw, which overwrites the Text and PixelSize that Forget looks the
        // old slot up by.
        Forget(*own);
        if (Redraw(*own, key)) {
            s_Entries[key] = own;
            return own;
        }
        // The old slot is already gone and own was the last holder, so the entry is freed here.
        return nullptr;
    }
    return Make(key);
}

std::size_t TextImageCache::LiveCount()
{
    return static_cast<std::size_t>(std::count_if(s_Entries.begin(), s_Entries.end(),
                                                  [](const auto& entry) { return !entry.second.expired(); }));
}

std::shared_ptr<TextImageCache::Entry> TextImageCache::Find(const Key& key)
{
    const auto it = s_Entries.find(key);
    return it == s_Entries.end() ? nullptr : it->second.lock();
}

std::shared_ptr<TextImageCache::Entry> TextImageCache::Make(const Key& key)
{
    // Expired slots are swept just before a new entry is made, which keeps a run of changing texts
    // from growing the map without end.
    std::erase_if(s_Entries, [](const auto& entry) { return entry.second.expired(); });
    auto entry = std::make_shared<Entry>();
    entry->Surface.Transparent = true;
    entry->Surface.Lit = false;
    if (!Redraw(*entry, key)) {
        return nullptr;
    }
    s_Entries[key] = entry;
    return entry;
}

bool TextImageCache::Redraw(Entry& entry, const Key& key)
{
    // Drawn before the entry is touched, so on failure its fields still describe the old picture.
    std::optional<Image> image = TextImage::Render(key.first, key.second);
    if (!image) {
        return false;
    }
    ++s_RenderCount;
    entry.Text = key.first;
    entry.PixelSize = key.second;
    entry.Size = glm::ivec2(image->Width, image->Height);
    if (entry.Picture) {
        // The Texture object stays the same, so Surface.MainTexture needs no update.
        entry.Picture->SetPixels(std::move(*image));
    } else {
        entry.Picture = Texture::FromImage(std::move(*image), Texture::Filter::Linear, Texture::Wrap::Clamp);
        entry.Surface.MainTexture = entry.Picture;
    }
    return entry.Picture != nullptr;
}

void TextImageCache::Forget(const Entry& entry)
{
    const auto it = s_Entries.find(Key(entry.Text, entry.PixelSize));
    // Compares addresses, so a slot that now belongs to another entry with the same key is left
    // alone.
    if (it != s_Entries.end() && it->second.lock().get() == &entry) {
        s_Entries.erase(it);
    }
}

}  // namespace engine
