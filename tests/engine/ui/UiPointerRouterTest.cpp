/*
 * Feeds presses, moves and releases to a test world's pointer and checks which widget the UI
 * router gives them to and what is left for the game. Input set on the pointer takes effect when
 * the world ticks, so those checks follow a frame; the look-up test at the end asks the router
 * directly. Two records are kept: the pointer hooks that reach a button's object, and the clicks
 * the button itself reports. Two flags are told apart as well: the pointer being over UI, and its
 * press being captured by UI.
 */
#include "engine/ui/UiPointerRouter.h"

#include "engine/input/PointerEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes the pointer hooks its object receives as "name.Down", "name.Up", "name.Click".
class PointerRecorder : public engine::Component {
public:
    // Keeps a reference, so the recorders of one test share a journal and its order holds across
    // buttons.
    explicit PointerRecorder(Journal& journal) : m_Journal(journal) {}
    void OnPointerDown(const engine::PointerEvent&) override { Write("Down"); }
    void OnPointerUp(const engine::PointerEvent&) override { Write("Up"); }
    void OnPointerClick(const engine::PointerEvent&) override { Write("Click"); }

private:
    void Write(const char* what) { m_Journal.push_back(GetObject().Name() + "." + what); }
    Journal& m_Journal;
};

// The reference screen (1080 x 1920, scale 1) with a "Play" button centred at 540 x 960,
// 200 x 100 units: it covers x 440..640, y 910..1010.
class UiPointerRouterTest : public uitest::UiFixture {
protected:
    static constexpr glm::vec2 k_OnPlay{540.0f, 960.0f};
    // 190 pixels below the button's lower edge at y 1010.
    static constexpr glm::vec2 k_OffPlay{540.0f, 1200.0f};

    void SetUp() override { play = &AddRecordedButton("Play", {0.0f, 0.0f}); }

    engine::ui::Button& AddRecordedButton(const char* name, glm::vec2 position, engine::SceneObject* parent = nullptr)
    {
        engine::ui::Button& button = MakeButton(name, position, {200.0f, 100.0f}, parent);
        button.GetObject().AddComponent<PointerRecorder>(journal);
        // The listener keeps the name as a bare pointer, so pass a string literal or something
        // else that outlives the button.
        button.OnClick().AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    void Frame() { world.Tick(k_Dt); }
    // Press and release both fall into the one frame that follows, so a whole click is over when
    // this returns.
    void Tap(glm::vec2 at)
    {
        pointer().Tap(at);
        Frame();
    }

    Journal journal;
    std::vector<std::string> clicks;
    engine::ui::Button* play = nullptr;
};

TEST_F(UiPointerRouterTest, TapOnAButtonClicksItAndKeepsTheGameOut)
{
    Tap(k_OnPlay);
    EXPECT_EQ(journal, (Journal{"Play.Down", "Play.Up", "Play.Click"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_TRUE(pointer().IsCapturedByUi());
    EXPECT_TRUE(pointer().IsOverUi());
    // The capture outlasts the release until the end of its frame, so game code running later in
    // that frame can still see it; the next frame clears it.
    Frame();
    EXPECT_FALSE(pointer().IsCapturedByUi()) << "the next frame is free again";
}

// A game component that reads the pointer in its Update, as the runner's input does.
class GameInput : public engine::Component {
public:
    void Update() override
    {
        const auto& pointer = engine::PointerInput::Of(GetWorld())->GetPointer();
        if (pointer.PressedThisFrame()) {
            pressesForTheGame += pointer.IsCapturedByUi() ? 0 : 1;
            // Copies the click count at the moment the press is seen. Had this update run before
            // the UI, the copy would be 0.
            clicksSeenFirst = clicks;
        }
    }
    int pressesForTheGame = 0;
    int clicks = 0;
    // Minus one means no press was ever seen, which differs from a press seen before any click.
    int clicksSeenFirst = -1;
};

TEST_F(UiPointerRouterTest, TheUiSeesThePressBeforeTheGameDoes)
{
    auto& game = world.CreateObject("Runner").AddComponent<GameInput>();
    play->OnClick().AddListener([&game] { ++game.clicks; });
    Frame();  // the game component starts

    Tap(k_OnPlay);
    EXPECT_EQ(game.clicksSeenFirst, 1) << "the click ran before the game's Update of the same frame";
    EXPECT_EQ(game.pressesForTheGame, 0) << "the game is told the press was the UI's";
    Tap(k_OffPlay);
    EXPECT_EQ(game.pressesForTheGame, 1) << "a press beside the button is the game's";
}

TEST_F(UiPointerRouterTest, ClickOnlyWhenPressedAndReleasedOnTheSameButton)
{
    struct Case {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        Journal expected;
        bool capturedWhileHeld;
    };
    // The up goes to the button that was pressed, wherever the release happens. In the last case
    // the other button gets neither down nor up, since the journal would show its name.
    const Case cases[] = {
        {"press and release on it", k_OnPlay, k_OnPlay + glm::vec2(50, 20), {"Play.Down", "Play.Up", "Play.Click"}, true},
        {"press on it, release off it", k_OnPlay, k_OffPlay, {"Play.Down", "Play.Up"}, true},
        {"press off it, release on it", k_OffPlay, k_OnPlay, {}, false},
        {"press on it, release on the other button", k_OnPlay, {540, 600}, {"Play.Down", "Play.Up"}, true},
    };
    AddRecordedButton("Other", {0.0f, -360.0f});  // covers y 550..650
    for (const Case& c : cases) {
        journal.clear();
        pointer().Press(c.press);
        Frame();
        // Checked before the pointer moves, so it tells whether the press alone was captured.
        EXPECT_EQ(pointer().IsCapturedByUi(), c.capturedWhileHeld) << c.name;
        pointer().MoveTo(c.release);
        Frame();
        pointer().Release(c.release);
        Frame();
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

TEST_F(UiPointerRouterTest, NonInteractableButtonGetsNothingButStillCoversTheGame)
{
    play->SetInteractable(false);
    Tap(k_OnPlay);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(pointer().IsCapturedByUi()) << "only a press on an interactable widget is kept from the game";
    EXPECT_TRUE(pointer().IsOverUi());
}

TEST_F(UiPointerRouterTest, ButtonTurnedOffDuringThePressDoesNotClick)
{
    pointer().Press(k_OnPlay);
    Frame();
    // The change falls between press and release, after the button has already received its down.
    play->SetInteractable(false);
    pointer().Release(k_OnPlay);
    Frame();
    EXPECT_EQ(journal, (Journal{"Play.Down", "Play.Up"})) << "up still arrives so press feedback can undo itself";
}

TEST_F(UiPointerRouterTest, CanvasGroupsLockOrLetThroughTheirBranch)
{
    engine::SceneObject& panel = MakeRect("Panel", nullptr, {});
    // The panel fills the canvas but has no graphic of its own, so it can only matter through its
    // group and its button.
    panel.GetComponent<engine::ui::RectTransform>()->Stretch();
    auto& group = panel.AddComponent<engine::ui::CanvasGroup>();
    AddRecordedButton("Front", {0.0f, 0.0f}, &panel);  // on top of Play, same place

    Tap(k_OnPlay);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"})) << "the later sibling is on top";

    clicks.clear();
    group.SetInteractable(false);
    Tap(k_OnPlay);
    // Play lies directly beneath and must stay silent too: locking a branch does not open the way
    // to what is behind it.
    EXPECT_TRUE(clicks.empty()) << "a locked group blocks the pointer but takes no clicks";
    EXPECT_TRUE(pointer().IsOverUi());

    // Made interactable again so that blocking is the one setting that differs from the first tap.
    group.SetInteractable(true);
    group.SetBlocksPointer(false);
    Tap(k_OnPlay);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"})) << "a group that does not block lets the press through";

    clicks.clear();
    Tap(k_OffPlay);
    EXPECT_FALSE(pointer().IsOverUi()) << "the see-through panel does not count as UI under the pointer";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointerRouterTest, HigherCanvasWinsAndMasksHideWhatTheyCut)
{
    engine::SceneObject& overlay = MakeCanvas(5);
    engine::SceneObject& popup =
        MakeRect("Popup", &overlay, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 100.0f}, {0.0f, 0.0f}});
    popup.AddComponent<engine::ui::Image>();
    popup.AddComponent<engine::ui::Button>().OnClick().AddListener([this] { clicks.push_back("Popup"); });
    Tap(k_OnPlay);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Popup"})) << "created first, but sort order 5 is on top";

    // The popup covers the same spot as Play and would otherwise take the taps below.
    overlay.SetActive(false);
    // A mask over the top half of Play (y 910..960): the lower half is cut away.
    engine::SceneObject& mask =
        MakeRect("Mask", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {400.0f, 50.0f}, {0.0f, -50.0f}});
    // The pivot is on the mask's top edge, which lies at 960 - 50 = 910, and 50 units of height
    // end it at 960.
    mask.AddComponent<engine::ui::RectMask>();
    play->GetObject().SetParent(&mask, false);
    // Play is now placed from the mask's centre at y 935, so 25 more puts its own centre back at
    // 960.
    play->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.0f, 25.0f});  // back to 440..640 x 910..1010
    clicks.clear();
    Tap({540.0f, 930.0f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"})) << "inside the mask";
    clicks.clear();
    // Within Play's rectangle, which ends at 1010, but below the mask's end at 960.
    Tap({540.0f, 990.0f});
    EXPECT_TRUE(clicks.empty()) << "the part the mask cuts away does not take the pointer";
}

TEST_F(UiPointerRouterTest, PressOnAPlainImageIsOverUiButNotCaptured)
{
    // Centred at y 1200 and 200 high, it covers y 1100..1300 and so lies under the press.
    engine::SceneObject& backdrop = MakeRect("Backdrop", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 200}, {0, 240}});
    backdrop.AddComponent<engine::ui::Image>();
    pointer().Press(k_OffPlay);
    Frame();
    EXPECT_TRUE(pointer().IsOverUi());
    EXPECT_FALSE(pointer().IsCapturedByUi());
    backdrop.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    // The pointer has not moved or been released, so the flag must be worked out afresh in a frame
    // without new input.
    Frame();
    EXPECT_FALSE(pointer().IsOverUi()) << "a graphic that is no raycast target lets the pointer through";
}

TEST_F(UiPointerRouterTest, ClickThatHidesOrDestroysTheUiIsSafe)
{
    // Runs after the fixture's own listener, which has already noted the click. The button removes
    // its object from inside its own click, so the member pointing to it must not be used after
    // this.
    play->OnClick().AddListener([this] {
        play->GetObject().SetActive(false);
        world.Destroy(play->GetObject());
    });
    pointer().Tap(k_OnPlay);
    pointer().Tap(k_OnPlay);  // a second tap in the same frame finds nothing there
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

    engine::ui::Button& next = AddRecordedButton("Next", {0.0f, 0.0f});
    pointer().Press(k_OnPlay);
    Frame();
    // Destroyed while held, with a full frame before the release, so the router must not reach for
    // the button it remembered.
    world.Destroy(next.GetObject());
    Frame();
    pointer().Release(k_OnPlay);
    Frame();  // the pressed button is gone: no hooks, no crash
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(UiPointerRouterTest, LookUpsForTheBot)
{
    // The input hands out its router as a base type; the cast gives null if another kind is
    // installed.
    auto* router = dynamic_cast<engine::ui::UiPointerRouter*>(input.Router());
    ASSERT_NE(router, nullptr);
    // No frame has run in this test, so the look-up must work without a tick before it.
    EXPECT_EQ(router->ButtonAt(world, k_OnPlay), play);
    EXPECT_EQ(router->ButtonAt(world, k_OffPlay), nullptr);
    // The button covers x 440..640 with the end left out, so two widgets side by side never share
    // a pixel.
    EXPECT_EQ(router->ButtonAt(world, {640.0f, 960.0f}), nullptr) << "the right edge belongs to the next pixel";
}

}  // namespace
