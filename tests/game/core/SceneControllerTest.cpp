// The scene controller: loading beside the base scene over frames, replacing the last
// scene, and the base scene that no name or handle can unload.
#include "game/core/SceneController.h"

#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using engine::Ref;
using engine::SceneObject;

// Bounds the waiting loops, so a task that never ends fails its test instead of hanging the run.
// At 0.1 s a tick it allows three seconds of world time.
constexpr int k_MaxFrames = 30;

class SceneControllerTest : public ::testing::Test {
protected:
    SceneControllerTest()
    {
        m_World.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/core"));
        // Runs after the member initializers, while the base is still the active scene, so the
        // object lands in the base. Tests then use it as the sign that the base's contents
        // survived.
        m_BaseObject = m_World.CreateObject("GameMain");
    }

    // Runs `task` to its end on the world's runner; returns the frames it took.
    int RunToEnd(engine::Task task)
    {
        // A task with nothing to wait for has already ended when Start returns. The loop below is
        // then skipped and the result is 0, which the "does nothing" tests rely on.
        const engine::TaskRunner::Id id = m_World.GetTasks().Start(std::move(task));
        int frames = 0;
        while (m_World.GetTasks().IsRunning(id) && frames < k_MaxFrames) {
            m_World.Tick(0.1f);
            ++frames;
        }
        // Strictly less: a task that ends exactly on the thirtieth frame is also reported, because
        // the count alone can't tell it from one cut off.
        EXPECT_LT(frames, k_MaxFrames) << "the task never ended";
        m_World.Tick(0.1f);  // let an unloaded scene leave the world's list
        // The extra tick above is not counted.
        return frames;
    }

    [[nodiscard]] bool IsLoaded(const char* name) const { return m_World.FindScene(name) != nullptr; }

    engine::World m_World;
    // Bound while the world is new, so it keeps naming the base after a load makes another scene
    // active. The declaration order matters: this reference and the controller are both
    // initialized from m_World, which must come first.
    engine::Scene& m_Base = m_World.ActiveScene();
    SceneController m_Controller{m_Base};
    Ref<SceneObject> m_BaseObject;
};

TEST_F(SceneControllerTest, UnloadingTheLastSceneRightAwayDoesNothing)
{
    EXPECT_EQ(RunToEnd(m_Controller.UnloadLastScene()), 0);
    EXPECT_TRUE(m_Base.IsLoaded());
    EXPECT_TRUE(m_BaseObject);
    // Until something is loaded, the last scene is the one that may never be unloaded, which is
    // why the unload above ended without a frame.
    EXPECT_EQ(m_Controller.LastScene(), m_Controller.NeverUnloadScene());
}

TEST_F(SceneControllerTest, LoadsASceneBesideTheBaseOverFrames)
{
    // At least one frame must pass: the load is spread over ticks and not finished inside Start.
    EXPECT_GE(RunToEnd(m_Controller.LoadScene("Bonus")), 1);
    engine::Scene* bonus = m_World.FindScene("Bonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_NE(bonus->FindRoot("Gate"), nullptr);
    EXPECT_EQ(&m_World.ActiveScene(), bonus);
    EXPECT_EQ(m_Controller.LastScene().Get(), bonus);
    EXPECT_TRUE(m_Base.IsLoaded());
    EXPECT_TRUE(m_BaseObject);
}

TEST_F(SceneControllerTest, LoadingAgainUnloadsTheSceneLoadedBefore)
{
    RunToEnd(m_Controller.LoadScene("Bonus"));
    // Taken while the scene is alive. A Ref reads as false once its object is gone, so it can be
    // tested after the unload, where a raw pointer would dangle.
    const Ref<SceneObject> gate = m_World.FindScene("Bonus")->FindRoot("Gate");
    RunToEnd(m_Controller.LoadScene("Shop"));
    EXPECT_FALSE(IsLoaded("Bonus"));
    EXPECT_FALSE(gate);
    EXPECT_TRUE(IsLoaded("Shop"));
    EXPECT_EQ(m_Controller.LastScene().Name(), "Shop");
    EXPECT_TRUE(m_BaseObject);

    RunToEnd(m_Controller.UnloadLastScene());
    EXPECT_FALSE(IsLoaded("Shop"));
    EXPECT_EQ(&m_World.ActiveScene(), &m_Base);
    EXPECT_EQ(m_Controller.LastScene().Name(), "Shop") << "the last scene keeps its value";
    // The controller still holds the handle of Shop, but that scene is no longer loaded, so the
    // second call finds no work and ends at once.
    EXPECT_EQ(RunToEnd(m_Controller.UnloadLastScene()), 0) << "already gone";
}

TEST_F(SceneControllerTest, TheBaseSceneIsNeverUnloaded)
{
    // The base is addressed in three ways: by the controller's own handle, by a newly made handle
    // and by name. Each must be turned down separately.
    RunToEnd(m_Controller.UnloadScene(m_Controller.NeverUnloadScene()));
    RunToEnd(m_Controller.UnloadScene(SceneController::SceneHandle(m_Base)));
    RunToEnd(m_Controller.UnloadScene(m_Base.Name()));
    EXPECT_TRUE(m_Base.IsLoaded());
    EXPECT_TRUE(m_BaseObject);
    // The world's persistent scene is protected as well, although it is not the controller's base.
    RunToEnd(m_Controller.UnloadScene(SceneController::SceneHandle(m_World.PersistentScene())));
    EXPECT_TRUE(m_World.PersistentScene().IsLoaded());

    // A second scene under the base's name is the one that goes.
    m_Controller.LoadNewSceneAdditive(m_Base.Name());
    // Both scenes now share one name, so IsLoaded(name) could not tell which of them went. The
    // handle can.
    const SceneController::SceneHandle twin = m_Controller.LastScene();
    RunToEnd(m_Controller.UnloadScene(m_Base.Name()));
    EXPECT_FALSE(twin.IsLoaded());
    EXPECT_TRUE(m_Base.IsLoaded());
    EXPECT_TRUE(m_BaseObject);
}

TEST_F(SceneControllerTest, ABadNameFailsBeforeAnythingIsUnloaded)
{
    RunToEnd(m_Controller.LoadScene("Bonus"));
    // Written as try and catch because the text of the error is checked too. The exception comes
    // from the call itself, before any task is handed to the runner.
    try {
        (void)m_Controller.LoadScene("");
        ADD_FAILURE() << "an empty name loaded";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "scene is invalid!");
    }
    EXPECT_THROW((void)m_Controller.LoadNewScene(""), std::invalid_argument);
    EXPECT_THROW((void)m_Controller.LoadScene("Nowhere"), engine::ContentError);
    EXPECT_THROW((void)m_Controller.LoadScene("NotAScene"), engine::ContentError);
    EXPECT_THROW((void)m_Controller.LoadSceneAdditive("Nowhere"), engine::ContentError);
    // Gives an unload that was started by mistake a few frames in which to show itself.
    for (int i = 0; i < 3; ++i) {
        m_World.Tick(0.1f);
    }
    EXPECT_TRUE(IsLoaded("Bonus"));
    EXPECT_EQ(m_Controller.LastScene().Name(), "Bonus");
}

TEST_F(SceneControllerTest, ASceneWithBadContentLeavesTheLastSceneAsItWas)
{
    // Must exist before the load runs, since the reason for the failure is looked up in what it
    // captured. Unlike a bad name, bad content does not throw from the call: a task comes back and
    // the message reaches the log.
    engine::LogCapture capture;
    RunToEnd(m_Controller.LoadSceneAdditive("Broken"));
    EXPECT_FALSE(IsLoaded("Broken"));
    EXPECT_EQ(m_Controller.LastScene(), m_Controller.NeverUnloadScene());
    EXPECT_EQ(&m_World.ActiveScene(), &m_Base);
    EXPECT_TRUE(capture.Contains("unknown component type \"NoSuchComponent\""));
}

TEST_F(SceneControllerTest, NewEmptyScenesTakeNewObjects)
{
    RunToEnd(m_Controller.LoadNewScene("Sandbox"));
    engine::Scene* sandbox = m_World.FindScene("Sandbox");
    ASSERT_NE(sandbox, nullptr);
    EXPECT_EQ(&m_World.ActiveScene(), sandbox);
    // New objects go into the active scene, which the load has just switched to Sandbox.
    const Ref<SceneObject> made = m_World.CreateObject("Made");
    EXPECT_EQ(made->GetScene(), sandbox);

    RunToEnd(m_Controller.LoadScene("Shop"));
    EXPECT_FALSE(IsLoaded("Sandbox"));
    // An object made at run time goes with its scene just as one read from a file does.
    EXPECT_FALSE(made);
    EXPECT_TRUE(IsLoaded("Shop"));
}

TEST(SceneControllerFiles, SceneFilesThatCannotBeScenesAreRefusedBeforeAnythingIsUnloaded)
{
    support::ContentFolder folder;
    // Huge holds 1e400, beyond the largest double (about 1.8e308), and Deep nests 50,000 arrays. A
    // plain open of a FIFO for reading waits until a writer appears, so Pipe has to be refused by
    // its kind, not by reading it.
    folder.Write("scenes/Good.json", R"({"objects": [{"name": "Kept"}]})")
        .MakeFolder("scenes/Folder.json")
        .MakeFifo("scenes/Pipe.json")
        .Write("scenes/Huge.json", R"({"objects": [{"transform": {"position": [0, 1e400, 0]}}]})")
        .Write("scenes/Deep.json", R"({"objects": [)" + std::string(50000, '[') + std::string(50000, ']') + "]}");
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(folder.Root()));
    SceneController controller(world.ActiveScene());
    const engine::TaskRunner::Id load = world.GetTasks().Start(controller.LoadScene("Good"));
    for (int i = 0; i < k_MaxFrames && world.GetTasks().IsRunning(load); ++i) {
        world.Tick(0.1f);
    }
    // Stops here if Good did not load, since the checks below only mean something with a last
    // scene that could be lost.
    ASSERT_EQ(controller.LastScene().Name(), "Good");

    struct Case {
        const char* scene;
        const char* message;
    };
    // Each message is only the beginning of the expected text; the exact column and the full path
    // of the deep nesting are left open.
    const Case cases[] = {
        {"Folder", "scenes/Folder.json: is a folder, not a file"},
        {"Pipe", "scenes/Pipe.json: is a FIFO, not a regular file"},
        {"Huge", "scenes/Huge.json: /objects/0/transform/position/1 (line 1, column "},
        {"Deep", "scenes/Deep.json: .../0/0/0"},
    };
    for (const Case& c : cases) {
        try {
            (void)controller.LoadScene(c.scene);
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const engine::ContentError& e) {
            // rfind with position 0 can match only at the very start, so 0 means "begins with" and
            // anything else gives npos.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    world.Tick(0.1f);
    EXPECT_EQ(controller.LastScene().Name(), "Good");
    EXPECT_TRUE(controller.LastScene().IsLoaded());
}

}  // namespace
