// Finding a sprite by name in a configuration asset's sprite list. The list names sprites
// of the sprite library by path ("icons/Pistol"); an entry's own name is its last part.
#pragma once

#include "engine/core/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SpriteLibrary;
}

namespace Tallowgate {

class SpriteLookup {
public:
    // The sprite of the first entry whose own name equals `name` exactly (case and spaces
    // count), or null when none matches or `library` does not have it.
    [[nodiscard]] static std::shared_ptr<const engine::Sprite> FindByName(engine::SpriteLibrary& library,
                                                                             const std::vector<std::string>& sprites,
                                                                             std::string_view name);
    // "icons/Pistol" -> "Pistol".
    [[nodiscard]] static std::string_view OwnName(std::string_view path);
};

}  // namespace Tallowgate
