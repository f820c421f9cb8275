// The sprites of the UI, by name. Our art is our own: a few shapes are generated in code the
// first time they are asked for, and PNG files are added from a folder of the content.
//
// Generated sprites (white, so an image's colour tints them):
//   "White"          a plain square (what an image without a sprite shows too)
//   "RoundedRect"    a rounded rectangle, sliced: its corners keep their size
//   "Circle"         a smooth disc
//   "Ring"           a circle outline
//   "GradientDown"   white at the top fading to 55 % grey at the bottom (panels)
#pragma once

#include "engine/core/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Image;


// A world owns one (world.Services().Get<SpriteLibrary>()): its images, raw images and
// sprite renderers look their sprites up there.
class SpriteLibrary {
public:

    // The sprite of that name, or nullptr (and one warning per name) when there is none.
    [[nodiscard]] std::shared_ptr<const Sprite> Find(std::string_view name);
    [[nodiscard]] bool Contains(std::string_view name) const;
    // Adds or replaces a sprite made of the whole image.
    std::shared_ptr<const Sprite> Add(std::string name, const Image& image, glm::vec4 border = glm::vec4(0.0f));
    // Adds every PNG below `folder` under its path without extension ("icons/Pistol"); files
    // that do not read are skipped with a warning naming them. Returns how many were added.
    int AddFolder(const std::filesystem::path& folder);

private:
    std::shared_ptr<const Sprite> Generate(std::string_view name);

    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> m_Sprites;
    std::map<std::string, bool, std::less<>> m_Warned;
};

}  // namespace engine
