// The single-instance access's log line.
#include "game/core/Singleton.h"

#include <spdlog/spdlog.h>

namespace Tallowgate::detail {

void LogDuplicateSingletons(std::string_view name)
{
    spdlog::error("Class {} exists multiple times in violation of singleton pattern. Destroying all copies", name);
}

}  // namespace Tallowgate::detail
