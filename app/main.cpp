#include "engine/core/Log.h"

int main()
{
    engine::InitLog();
    spdlog::info("Tallowgate");
    return 0;
}
