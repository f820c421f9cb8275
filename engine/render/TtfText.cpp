/*
 * Starts SDL2_ttf on the first call and finds it running on later ones; after a failed start the
 * next call tries again.
 */
#include "engine/render/TtfText.h"

#include <SDL_ttf.h>  // Required for: TTF_Init
#include <spdlog/spdlog.h>

namespace engine {

bool EnsureTtf(const char* who)
{
    if (TTF_WasInit() > 0) {
        return true;
    }
    if (TTF_Init() != 0) {
        spdlog::error("{}: SDL2_ttf did not start: {}", who, TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
