// The state-machine driver's log lines.
#include "engine/time/StateMachine.h"

#include <spdlog/spdlog.h>

namespace engine::detail {

// Bind ends here when no slot matches, so a known state with an unknown ending, such as
// "Init_Start", is also reported.
void LogUnknownStateHandler(std::string_view owner, std::string_view handlerName)
{
    spdlog::warn("{}: no state has a handler named \"{}\"", owner, handlerName);
}

void LogStateChange(std::string_view owner, std::string_view state)
{
    spdlog::info("{}: state {}", owner, state);
}

}  // namespace engine::detail
