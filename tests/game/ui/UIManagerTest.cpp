// The view manager: its registry of views, the show and hide rules and the history; and the
// shipped "UIManager" template with the money panel and the splash.
#include "game/ui/UIManager.h"

#include "engine/scene/Content.h"
#include "engine/ui/Text.h"
#include "game/ui/UIMoneyPanel.h"
#include "game/ui/UISplashScreen.h"
#include "game/ui/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tallowgate {
namespace {

using viewtest::AbsentView;
using viewtest::ViewA;
using viewtest::ViewB;
using viewtest::ViewC;

// A canvas with three views under its root (B inactive, C nested below a plain panel) and one
// view beside the root, which the manager must not collect.
constexpr const char* k_Hierarchy = R"({
  "name": "UI",
  "components": [
    { "type": "Canvas" },
    { "type": "UIManager", "m_Canvas": { "path": "" }, "m_Root": { "path": "Root" },
      "m_ViewLayer": { "path": "Root" } }
  ],
  "children": [
    { "name": "Root", "components": [ { "type": "RectTransform" } ], "children": [
      { "name": "A", "components": [ { "type": "RectTransform" }, { "type": "TestViewA" } ] },
      { "name": "B", "active": false, "components": [ { "type": "RectTransform" }, { "type": "TestViewB" } ] },
      { "name": "Panel", "components": [ { "type": "RectTransform" } ], "children": [
        { "name": "C", "components": [ { "type": "RectTransform" }, { "type": "TestViewC" } ] }
      ] }
    ] },
    { "name": "Outside", "components": [ { "type": "RectTransform" }, { "type": "TestViewA" } ] }
  ]
})";

// Each test gets a fresh world built from k_Hierarchy, with the manager and its three views bound
// by reference. Members are set up in the order they are declared, so the world comes first, then
// the object tree, then the manager found on it and last the views the manager has collected.
// ViewA sits on both "A" and "Outside"; GetView gives the one under the root. The references stay
// usable only while their objects live, which matters to the test that destroys b.
class UIManagerTest : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& ui = viewtest::Build(world, k_Hierarchy);
    UIManager& manager = *ui.GetComponent<UIManager>();
    ViewA& a = *manager.GetView<ViewA>();
    ViewB& b = *manager.GetView<ViewB>();
    ViewC& c = *manager.GetView<ViewC>();
};

TEST_F(UIManagerTest, CollectsEveryViewUnderItsRootInHierarchyOrderAndHidesThem)
{
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(manager.Views().size(), 3u);
    EXPECT_EQ(manager.Views()[0].Get(), &a);
    EXPECT_EQ(manager.Views()[1].Get(), &b);
    // C comes last although it is nested: the walk goes down into "Panel", which has no view of
    // its own, after A and B. B is collected even though it starts inactive.
    EXPECT_EQ(manager.Views()[2].Get(), &c);
    for (const auto& view : manager.Views()) {
        EXPECT_FALSE(view->IsShown()) << view->GetObject().Name();
    }
    EXPECT_TRUE(ui.Find("Outside")->ActiveSelf()) << "a view outside the root is left alone";
    EXPECT_EQ(manager.CurrentView(), nullptr);
    // Instance() gives the manager of the world just built, which is what lets screens reach it
    // without a reference.
    EXPECT_EQ(&UIManager::Instance(), &manager);
}

TEST_F(UIManagerTest, GoingBackShowsTheKeptViewAndEmptiesTheHistory)
{
    manager.Show(a, true);
    manager.Show(b, true);
    EXPECT_FALSE(a.IsShown());
    EXPECT_TRUE(b.IsShown());
    // The first Show had no current view to keep, so only a is in the history: two calls with true
    // give a count of 1.
    EXPECT_EQ(manager.HistoryCount(), 1u);
    manager.GoBack();
    EXPECT_FALSE(b.IsShown());
    EXPECT_TRUE(a.IsShown());
    EXPECT_EQ(manager.CurrentView(), &a);
    // Going back takes a out of the history and does not put b in, so there is no way forward to b
    // again.
    EXPECT_EQ(manager.HistoryCount(), 0u);
    manager.GoBack();
    EXPECT_TRUE(a.IsShown()) << "going back with an empty history does nothing";
    EXPECT_EQ(manager.CurrentView(), &a);
}

TEST_F(UIManagerTest, ShowingWithoutKeepingLeavesTheHistoryAlone)
{
    manager.Show(a, false);
    // Passing true here would have pushed a, the view being replaced.
    manager.Show<ViewB>(false);
    EXPECT_EQ(manager.HistoryCount(), 0u);
    EXPECT_EQ(manager.CurrentView(), &b);
    EXPECT_FALSE(a.IsShown());
}

TEST_F(UIManagerTest, ShowingTheCurrentViewAgainHidesAndReshowsIt)
{
    manager.Show(a, true);
    // The counters are compared with a snapshot, since building the tree and the first showing may
    // already have moved them.
    const int enables = a.Enables;
    const int disables = a.Disables;
    manager.Show(a, true);
    EXPECT_TRUE(a.IsShown());
    EXPECT_EQ(a.Enables, enables + 1) << "its enable-time wiring runs again";
    EXPECT_EQ(a.Disables, disables + 1);
    // The pushed view is a itself, so it is now both the current view and the one in the history.
    EXPECT_EQ(manager.HistoryCount(), 1u) << "and it is pushed when kept";
}

TEST_F(UIManagerTest, ATypeWithoutAViewIsNeitherFoundNorShown)
{
    manager.Show(a, true);
    EXPECT_EQ(manager.GetView<AbsentView>(), nullptr);
    // The lookup fails before anything is changed: a is neither hidden nor pushed, although the
    // call asks to keep it.
    manager.Show<AbsentView>(true);
    EXPECT_EQ(manager.CurrentView(), &a);
    EXPECT_TRUE(a.IsShown());
    EXPECT_EQ(manager.HistoryCount(), 0u);
    // Asking for the base class matches all three views, and hierarchy order makes a the answer.
    EXPECT_EQ(manager.GetView<UIView>(), &a) << "the first view that is a T";
}

TEST_F(UIManagerTest, AViewShownByItselfIsNotTheCurrentView)
{
    manager.Show(a, true);
    // Calling the view's own Show goes round the manager, which therefore neither hides a nor
    // makes c current.
    c.Show();
    EXPECT_TRUE(c.IsShown());
    EXPECT_TRUE(a.IsShown()) << "shown on top of the current screen";
    EXPECT_EQ(manager.CurrentView(), &a);
    // This hides a, the current view, and leaves c up; whoever showed c has to hide it.
    manager.Show(b, true);
    EXPECT_TRUE(c.IsShown()) << "the manager only hides its own current view";
}

TEST_F(UIManagerTest, InitHidesEveryViewAndForgetsTheHistory)
{
    manager.Show(a, true);
    manager.Show(b, true);
    c.Show();
    // Init works from the list of collected views and not from the current one, so c is hidden as
    // well though the manager never showed it.
    manager.Init();
    EXPECT_FALSE(a.IsShown());
    EXPECT_FALSE(b.IsShown());
    EXPECT_FALSE(c.IsShown());
    EXPECT_EQ(manager.HistoryCount(), 0u);
    manager.GoBack();
    // With the history gone, going back finds nothing and a stays hidden.
    EXPECT_FALSE(a.IsShown());
}

TEST_F(UIManagerTest, GoingBackPastADestroyedViewShowsTheOneBelowIt)
{
    manager.Show(a, true);
    manager.Show(b, true);
    manager.Show(c, true);
    // At this point c is current and the history holds a, then b on top. The reference b must not
    // be used after the destruction.
    world.Destroy(b.GetObject());
    // A frame runs so that the world can carry out the removal before the manager goes back.
    world.Tick(1.0f / 60.0f);
    manager.GoBack();
    EXPECT_TRUE(a.IsShown());
    EXPECT_EQ(manager.CurrentView(), &a);
    // One GoBack uses up both entries: the dead b is dropped and a is shown, leaving 0.
    EXPECT_EQ(manager.HistoryCount(), 0u);
    EXPECT_EQ(manager.GetView<ViewB>(), nullptr);
}

// The shipped template: the canvas, the two layers and the views that exist now.
TEST(UIManagerTemplate, BuildsTheCanvasLayersAndViewsAllHidden)
{
    viewtest::RegisterTypes();
    engine::World world;
    // The template is asked for by name, so the content has to be in place before Instantiate.
    world.SetContent(std::make_shared<engine::Content>(TG_SOURCE_ASSETS));
    engine::SceneObject& ui = engine::Instantiate(world, "UIManager");
    UIManager* manager = ui.GetComponent<UIManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetCanvas(), nullptr);
    EXPECT_NE(manager->BackgroundLayer(), nullptr);
    EXPECT_NE(manager->ViewLayer(), nullptr);
    auto* panel = manager->GetView<UIMoneyPanel>();
    auto* splash = manager->GetView<UISplashScreen>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(splash->IsShown());
    manager->Show(*splash, false);
    EXPECT_TRUE(splash->IsShown());
    panel->Show();
    // Without rolling the label is set in the call itself, so no tick is needed. The expected text
    // cuts 12.345 to two decimals and does not round it up to 12.35.
    panel->UpdateMoney(12'345, false);
    bool found = false;
    std::vector<engine::ui::Text*> texts;
    // All texts below the panel are searched, so the test does not depend on where the template
    // puts the money label.
    panel->GetObject().GetComponentsInChildren(texts);
    for (const auto* t : texts) {
        found = found || t->GetText() == "12.34K";
    }
    EXPECT_TRUE(found) << "the panel's money label shows the money";
}

// Every widget template builds, with its references pointing where they should.
TEST(UIManagerTemplate, EveryUiTemplateBuilds)
{
    viewtest::RegisterTypes();
    engine::World world;
    const auto content = std::make_shared<engine::Content>(TG_SOURCE_ASSETS);
    world.SetContent(content);
    // The list is kept by hand: a new widget template is covered once its name is added here.
    const char* names[] = {"UIManager", "UIMoneyPanel", "UISplashScreen", "UICoinIcon", "UIGeneralButton",
                           "UINewButton", "UIProgressBar", "UIBuyCounter"};
    for (const char* name : names) {
        // An EXPECT lets the loop go on after a failure, so one run names each template that does
        // not build.
        EXPECT_NO_THROW(engine::ValidateTemplate(world, content->GetTemplate(name))) << name;
    }
}

}  // namespace
}  // namespace Tallowgate
