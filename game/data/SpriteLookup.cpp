/*
 * Resolves a bare sprite name to a library sprite by comparing it with the last path part of each
 * list entry.
 */
#include "game/data/SpriteLookup.h"

#include "engine/core/SpriteLibrary.h"

namespace Tallowgate {

std::string_view SpriteLookup::OwnName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<const engine::Sprite> SpriteLookup::FindByName(engine::SpriteLibrary& library,
                                                                   const std::vector<std::string>& sprites,
                                                                   std::string_view name)
{
    for (const std::string& path : sprites) {
        if (OwnName(path) == name) {
            // The first match decides: if the library lacks it, a later entry with the same name
            // is not tried.
            return library.Find(path);
        }
    }
    return nullptr;
}

}  // namespace Tallowgate
