/*
 * Puts the recorder in the engine's component registry by name.
 */
#include "support/HookRecorder.h"

#include "engine/scene/ComponentRegistry.h"

void support::RegisterTestComponents()
{
    engine::ComponentRegistry::Instance().Register<HookRecorder>("HookRecorder");
}
