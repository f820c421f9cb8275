// The object pool's log line.
#include "engine/core/ObjectPool.h"

#include <spdlog/spdlog.h>

namespace engine::detail {

void LogPoolEntryLost(std::string_view pool, std::size_t index)
{
    spdlog::warn("{}: entry {} was destroyed outside the pool; making a new one", pool, index);
}

}  // namespace engine::detail
