// The window's frame loop without a window: events made here pause and resume the game, and
// the pause saves the player's progress through the game's own save store.
#include "WindowedLoop.h"

#include "engine/input/PointerInput.h"
#include "game/core/GameMain.h"
#include "game/core/GameSession.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/data/SaveStore.h"

#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

using Tallowgate::GameSession;

// The braces zero the whole union first, so whatever is not set here, the window's id among it,
// reads as 0.
SDL_Event WindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

// Position is in the window's own pixels. The fixture's window is 540 by 960, so the tests' point
// (270, 700) lies inside it, halfway across.
SDL_Event MouseButton(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class WindowedLoopTest : public ::testing::Test {
protected:
    // The session is built from the folder's root, so m_Data has to be constructed before it.
    // Members are built in the order they are declared, not in the order written here.
    WindowedLoopTest() : m_Session({{}, m_Data.Root(), 1}) { m_Queue.SetSize({540, 960}); }

    // A failed ASSERT in here keeps the test's body from running, so each test can rely on a
    // booted session that has reached the workshop.
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Boot());
        // Into the workshop, where the progress records are loaded.
        for (int frame = 0; frame < 10; ++frame) {
            ASSERT_EQ(Step(), app::WindowedLoop::Outcome::Played);
        }
        ASSERT_EQ(Tallowgate::GameMain::Existing()->CurrentState(), Tallowgate::States::GunBuild);
    }

    // One frame of the window with these SDL events.
    app::WindowedLoop::Outcome Step(std::initializer_list<SDL_Event> events = {})
    {
        // The frame is opened, then filled, and the loop reads the queue last, so one call stands
        // for one whole frame. The fixed step makes the world's time predictable to the frame.
        m_Queue.BeginFrame();
        for (const SDL_Event& e : events) {
            m_Queue.Apply(e);
        }
        return m_Loop.Step(m_Queue.Events(), GameSession::k_FixedStep);
    }

    // The money in the player's save file; none while there is no file.
    std::optional<int> StoredMoney()
    {
        // The extension is added with += because / would make it a path part of its own, a file
        // inside a folder.
        std::filesystem::path file = m_Data.Root() / Tallowgate::PlayerSaveData::k_SaveName;
        file += Tallowgate::SaveStore::k_FileExtension;
        if (!std::filesystem::exists(file)) {
            return std::nullopt;
        }
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The bytes are decoded from the disk with freshly loaded settings, past the SaveManager,
        // so the answer is what was written and not what is still in memory.
        const auto settings = Tallowgate::SaveSettings::LoadFromFile(m_Session.AssetsFolder() / "config/Settings.json");
        return Tallowgate::SaveStore::DecodeRecord<Tallowgate::PlayerSaveData>(text.str(), settings).Money;
    }

    // Declared first, so it is also destroyed last: the folder outlasts the session that was given
    // its path.
    support::ContentFolder m_Data;
    GameSession m_Session;
    // The last argument makes this loop pause when the window goes away; the scripted loop below
    // passes false.
    app::WindowedLoop m_Loop{m_Session, nullptr, true};
    engine::WindowEventQueue m_Queue;
};

TEST_F(WindowedLoopTest, TheGamesTimeStopsWhileTheWindowIsAwayAndGoesOnAfter)
{
    for (const Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        const Uint8 back = away == SDL_WINDOWEVENT_FOCUS_LOST ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_RESTORED;
        SCOPED_TRACE(away == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "minimised");
        engine::World& world = m_Session.World();
        const float time = world.Time();
        const std::uint64_t frames = world.FrameCount();
        // The frame that brings the event is itself paused, so the world's clock must already
        // stand still here.
        EXPECT_EQ(Step({WindowEvent(away)}), app::WindowedLoop::Outcome::Paused);
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(Step(), app::WindowedLoop::Outcome::Paused);
        }
        EXPECT_EQ(world.Time(), time);
        EXPECT_EQ(world.FrameCount(), frames);
        EXPECT_EQ(Step({WindowEvent(back)}), app::WindowedLoop::Outcome::Played);
        // The frame that brings the window back is played at once, hence exactly one more.
        EXPECT_EQ(world.FrameCount(), frames + 1);
        EXPECT_FLOAT_EQ(world.Time(), time + GameSession::k_FixedStep) << "one frame, not the time it was away";
    }
}

TEST_F(WindowedLoopTest, AScriptedRunPlaysOnWhereverTheFocusGoes)
{
    // A second loop over the same session. Step() drives m_Loop, so this test fills the queue and
    // steps the loop by hand.
    app::WindowedLoop scripted(m_Session, nullptr, false);
    const std::uint64_t frames = m_Session.World().FrameCount();
    m_Queue.BeginFrame();
    m_Queue.Apply(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(scripted.Step(m_Queue.Events(), GameSession::k_FixedStep), app::WindowedLoop::Outcome::Played);
    m_Queue.BeginFrame();
    EXPECT_EQ(scripted.Step(m_Queue.Events(), GameSession::k_FixedStep), app::WindowedLoop::Outcome::Played);
    EXPECT_EQ(m_Session.World().FrameCount(), frames + 2);
}

TEST_F(WindowedLoopTest, LosingFocusSavesTheProgressThroughTheSaveStore)
{
    Tallowgate::SaveManager* saves = Tallowgate::SaveManager::Instance();
    ASSERT_NE(saves, nullptr);
    // May be empty when nothing has been saved yet; two empty optionals compare equal, so the
    // check below holds in that case too.
    const std::optional<int> before = StoredMoney();
    const int money = saves->GetPlayerSaveData().Money;
    saves->GetPlayerSaveData().Money = money + 1234;  // earned, not yet written
    Step();
    EXPECT_EQ(StoredMoney(), before) << "playing on writes nothing by itself";
    Step({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    // An empty optional equals no number, so a file that was never written fails here as well.
    EXPECT_EQ(StoredMoney(), money + 1234);

    // A different sum from the one just saved, so the file can only match after a second write.
    saves->GetPlayerSaveData().Money = money + 99;
    m_Loop.SaveProgress();  // as on quitting
    EXPECT_EQ(StoredMoney(), money + 99);
}

TEST_F(WindowedLoopTest, AFingerHeldAsTheWindowGoesAwayIsLetGoWhenPlayResumes)
{
    const engine::Pointer& pointer = engine::PointerInput::Of(m_Session.World())->GetPointer();
    Step({MouseButton(SDL_MOUSEBUTTONDOWN, 270, 700)});
    ASSERT_TRUE(pointer.Held());
    // The release arrives in the very frame that pauses, and the world does not play that frame.
    Step({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 270, 700)});
    // No mouse event comes with this frame: the release seen below has to come from what happened
    // while the game was paused.
    Step({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(pointer.Held());
    EXPECT_TRUE(pointer.ReleasedThisFrame());
}

}  // namespace
