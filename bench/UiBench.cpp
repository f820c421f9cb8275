// UI benchmarks on the shipped "UIManager" template (canvas, layers, money panel, splash):
// building the frame's UI draw list of the steady screen, and whole frames while the money
// label rolls (its text changes every frame, so its layout is made again each time).
#include "engine/input/PointerInput.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "game/ui/UISplashScreen.h"
#include "game/ui/UiTypes.h"
#include "support/FrameStats.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float k_Dt = 1.0f / 60.0f;

// The view manager built from its template on a phone-sized screen, with the splash as the
// current view and the money panel shown over it.
class ShippedUi {
public:
    ShippedUi()
    {
        engine::ui::RegisterUiComponents();
        Tallowgate::RegisterUiComponents(engine::ComponentRegistry::Instance());
        m_World.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
        engine::PointerInput::Of(m_World)->GetScreen().SetSize({540, 960});
        engine::SceneObject& root = engine::Instantiate(m_World, "UIManager");
        m_Manager = root.GetComponent<Tallowgate::UIManager>();
        m_Manager->Show<Tallowgate::UISplashScreen>(false);
        m_Panel = m_Manager->GetView<Tallowgate::UIMoneyPanel>();
        m_Panel->Show();
        m_Panel->UpdateMoney(123'456, false);
        m_World.Tick(k_Dt);
    }

    [[nodiscard]] engine::World& World() { return m_World; }
    [[nodiscard]] Tallowgate::UIMoneyPanel& Panel() { return *m_Panel; }

private:
    engine::World m_World;
    Tallowgate::UIManager* m_Manager = nullptr;
    Tallowgate::UIMoneyPanel* m_Panel = nullptr;
};

void BM_BuildUiDrawList(benchmark::State& state)
{
    ShippedUi ui;
    engine::ui::UiDrawListBuilder builder;
    engine::ui::UiDrawList list;
    builder.Build(ui.World(), list);  // warm the list, the layouts and the glyph metrics
    bench::MeasureFrames(state, [&] {
        builder.Build(ui.World(), list);
        benchmark::DoNotOptimize(list.Quads().data());
    });
    state.counters["quads"] = static_cast<double>(list.Quads().size());
}
BENCHMARK(BM_BuildUiDrawList)->Unit(benchmark::kMicrosecond);

// A frame of the world and its UI draw list while the money rolls up; a new roll starts
// every 0.4 s, as when pickups keep coming.
void BM_UiFrameWithRollingMoney(benchmark::State& state)
{
    ShippedUi ui;
    engine::ui::UiDrawListBuilder builder;
    engine::ui::UiDrawList list;
    std::int64_t money = 123'456;
    int frame = 0;
    const auto step = [&] {
        if (frame++ % 24 == 0) {
            money += 7'777;
            ui.Panel().UpdateMoney(money, true);
        }
        ui.World().Tick(k_Dt);
        builder.Build(ui.World(), list);
    };
    // The warm frames fill the tween pool and the glyphs of every digit.
    bench::MeasureFrames(state, [&] {
        step();
        benchmark::DoNotOptimize(list.Quads().data());
    }, 48);
}
BENCHMARK(BM_UiFrameWithRollingMoney)->Unit(benchmark::kMicrosecond);

}  // namespace
