// Helpers for the view framework's tests: a view that counts how often it was shown and
// hidden, and building a UI hierarchy from a JSON node the way templates do.
#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "game/ui/UIView.h"
#include "game/ui/UiTypes.h"

namespace viewtest {

// A screen that counts its enable-time and disable-time steps.
class CountingView : public Tallowgate::UIView {
public:
    void OnEnable() override { ++Enables; }
    void OnDisable() override { ++Disables; }
    int Enables = 0;
    int Disables = 0;
};
class ViewA final : public CountingView {};
class ViewB final : public CountingView {};
class ViewC final : public CountingView {};
// A view type no hierarchy holds.
class AbsentView final : public CountingView {};

// Registers the engine's UI types, the game's and the test views (safe to call again).
inline void RegisterTypes()
{
    engine::ui::RegisterUiComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    Tallowgate::RegisterUiComponents(registry);
    registry.Register<ViewA>("TestViewA");
    registry.Register<ViewB>("TestViewB");
    registry.Register<ViewC>("TestViewC");
}

// Builds `node` in `world` as a template file would be built.
inline engine::SceneObject& Build(engine::World& world, const char* json)
{
    RegisterTypes();
    return engine::InstantiateNode(world, engine::Json::parse(json), nullptr, "test");
}

}  // namespace viewtest
