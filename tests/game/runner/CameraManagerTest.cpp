// The four camera views: their end values and glide times, which glide a later view cuts
// short, and what the workshop view does to glides still running.
#include "RunnerTestWorld.h"

#include "engine/core/Math.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using runner_test::RunnerTestWorld;
using Tallowgate::CameraManager;
using Tallowgate::PlayerController;

// The views as the game frames them (degrees; the radian values are the same angles).
struct View {
    glm::vec3 followOffset;
    glm::vec3 cameraSpaceOffset;
    glm::vec3 euler;
};
const View k_Workshop{{5.7f, 1.36f, 0.0f}, {0.0f, 0.0f, 0.0f}, {26.0f, -90.0f, 0.0f}};
const View k_Run{{0.7f, 5.2f, -9.7f}, {0.0f, 1.6f, 0.0f}, {28.069f, -4.5f, 0.0f}};
// The offset of 1.6 is the run view's value. The reload view leaves that field alone, so these end
// values hold only when it is entered from the run view.
const View k_ReloadFromRun{{7.82f, 3.07f, -6.76f}, {0.0f, 1.6f, 0.0f}, {15.6f, -48.1f, 0.0f}};
const View k_BonusFromWorkshop{{0.7f, 4.2f, -9.7f}, {0.0f, 1.6f, 0.0f}, {20.0f, -4.5f, 0.0f}};

[[nodiscard]] float AngleBetween(const glm::quat& a, const glm::quat& b)
{
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the factor 2. The absolute value is needed because q and -q are the same rotation, and the
    // cap at 1 because rounding just above it would make acos return NaN.
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

[[nodiscard]] bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    return glm::length(a - b) <= eps;
}

// Whether the rig holds exactly the values of `view`.
[[nodiscard]] bool Shows(const engine::FollowCamera& rig, const View& view)
{
    // Rotations are compared by angle, in radians, rather than by Euler values, since different
    // Euler triples can describe the same rotation.
    return Near(rig.FollowOffset(), view.followOffset) && Near(rig.CameraSpaceOffset(), view.cameraSpaceOffset) &&
           AngleBetween(rig.Rotation(), engine::EulerToQuat(view.euler)) < 1e-3f;
}

// A runner, the camera rig and two stand-ins for the gun loader and the reload zone.
class CameraScene {
public:
    CameraScene()
        : player(env.SpawnRunner()), camera(env.SpawnCamera()), rig(*camera.VirtualCamera()),
          gunLoader(env.World().CreateObject("GunLoadController")), reloadZone(env.World().CreateObject("ReloadZone"))
    {
        // These targets are static, so they outlive a scene. Each new scene has to point them at
        // its own objects before a view is called.
        CameraManager::SetGunLoaderTarget(&gunLoader);
        CameraManager::SetReloadZoneTarget(&reloadZone);
        reloadZone.GetTransform().SetPosition({0.0f, 0.0f, 80.0f});
    }

    // Counts the tweens of the whole world, so 0 means that no glide of any view is left.
    [[nodiscard]] int Playing() { return engine::TweenSystem::Of(env.World()).PlayingCount(); }

    // Declared first because the references below are filled from objects it creates; members are
    // initialised in the order of declaration, whatever the initialiser list says.
    RunnerTestWorld env;
    PlayerController& player;
    CameraManager& camera;
    engine::FollowCamera& rig;
    engine::SceneObject& gunLoader;
    engine::SceneObject& reloadZone;
};

class CameraManagerTest : public ::testing::Test {
protected:
    // Has to stay above the two references, which are bound to its members.
    CameraScene m_Scene;
    CameraManager& m_Camera = m_Scene.camera;
    engine::FollowCamera& m_Rig = m_Scene.rig;
};

TEST(CameraManagerCases, EachViewReachesItsValuesInItsTime)
{
    enum class Target { Runner, GunLoader, ReloadZone };
    struct Case {
        const char* name;
        std::function<void(CameraManager&)> from;  // set at once before the view is called
        std::function<void(CameraManager&)> view;
        float seconds;  // 0: at once
        View end;
        float damping;
        Target target;
    };
    const auto workshop = [](CameraManager& c) { c.FollowGunLoader(); };
    const auto run = [](CameraManager& c) { c.FollowPlayer(false); };
    const Case cases[] = {
        {"workshop", run, workshop, 0.0f, k_Workshop, 0.0f, Target::GunLoader},
        {"run, at once", workshop, run, 0.0f, k_Run, 0.5f, Target::Runner},
        {"run, gliding", workshop, [](CameraManager& c) { c.FollowPlayer(true); }, 1.0f, k_Run, 0.5f, Target::Runner},
        {"reload zone keeps the camera-space offset", run, [](CameraManager& c) { c.FollowReloadZone(); }, 1.5f,
         k_ReloadFromRun, 0.5f, Target::ReloadZone},
        {"bonus keeps the damping", workshop, [](CameraManager& c) { c.ToBonusView(); }, 2.0f, k_BonusFromWorkshop,
         0.0f, Target::Runner},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that no glide, damping or target of one case reaches the
        // next.
        CameraScene scene;
        c.from(scene.camera);
        // Taken after the starting view was set and before the view under test, to show below that
        // a glide does not jump when it begins.
        const View start{scene.rig.FollowOffset(), scene.rig.CameraSpaceOffset(), scene.rig.EulerAngles()};
        c.view(scene.camera);
        EXPECT_FLOAT_EQ(scene.rig.LateralDamping(), c.damping) << c.name << ": damping is set before any tween";
        const engine::SceneObject* expectedTarget = c.target == Target::Runner      ? &scene.player.GetObject()
                                                    : c.target == Target::GunLoader ? &scene.gunLoader
                                                                                    : &scene.reloadZone;
        EXPECT_EQ(scene.rig.FollowTarget(), expectedTarget) << c.name << ": the target switches at once";
        if (c.seconds == 0.0f) {
            EXPECT_TRUE(Shows(scene.rig, c.end)) << c.name;
            EXPECT_EQ(scene.Playing(), 0) << c.name;
            continue;
        }
        EXPECT_TRUE(Shows(scene.rig, start)) << c.name << ": a glide starts from the current values";
        // Rounded instead of truncated, so a product just under a whole number does not lose a
        // frame. At 60 frames a second, 1.5 s gives 90.
        const int frames = static_cast<int>(std::lround(c.seconds * runner_test::k_FramesPerSecond));
        scene.env.Tick(frames / 2);
        EXPECT_FALSE(Near(scene.rig.FollowOffset(), c.end.followOffset, 0.05f)) << c.name << ": still gliding";
        // Together with the first half this is one frame short of the end: 45 + 44 = 89 of 90. The
        // halves only add up when the frame count is even, which holds for the 60, 90 and 120
        // frames used here.
        scene.env.Tick(frames / 2 - 1);
        EXPECT_GT(scene.Playing(), 0) << c.name << ": one frame before its end";
        scene.env.Tick();
        EXPECT_EQ(scene.Playing(), 0) << c.name << ": over after " << c.seconds << " s";
        EXPECT_TRUE(Shows(scene.rig, c.end)) << c.name;
    }
}

TEST_F(CameraManagerTest, ASecondReloadZoneMoveCompletesTheFirstAndStartsFromItsEnd)
{
    m_Camera.FollowPlayer(false);
    m_Camera.FollowReloadZone();
    m_Scene.env.Tick(30);
    ASSERT_FALSE(Shows(m_Rig, k_ReloadFromRun));
    // Keeps a handle to the first move, because the next call makes the camera remember the new
    // one instead.
    const engine::Sequence first = m_Camera.RememberedSequence();
    m_Camera.FollowReloadZone();
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_TRUE(Shows(m_Rig, k_ReloadFromRun)) << "the first move jumped to its end";
    // The new move is 90 frames long, so after 89 it must still be playing and the single tick
    // below ends it. Its start and end values are equal, which leaves the playing state as the
    // only sign of it.
    m_Scene.env.Tick(89);
    EXPECT_TRUE(m_Camera.RememberedSequence().IsPlaying()) << "a new 1.5 s move";
    EXPECT_TRUE(Shows(m_Rig, k_ReloadFromRun)) << "from the end values to the same";
    m_Scene.env.Tick();
    EXPECT_FALSE(m_Camera.RememberedSequence().IsPlaying());
}

TEST_F(CameraManagerTest, SnappingToTheRunViewDuringItsGlideLetsTheGlideFinish)
{
    m_Camera.FollowGunLoader();
    m_Camera.FollowPlayer(true);
    m_Scene.env.Tick(30);
    // Sets the values at once but does not stop the glide that began 30 frames earlier; the next
    // tick writes the glide's own values over them.
    m_Camera.FollowPlayer(false);
    EXPECT_TRUE(Shows(m_Rig, k_Run)) << "the end values at once";
    m_Scene.env.Tick();
    EXPECT_FALSE(Shows(m_Rig, k_Run)) << "the glide goes on from its own start values";
    // 30 + 1 + 29 = 60 frames, the full 1 s of the glide, as if the snap had not happened.
    m_Scene.env.Tick(29);
    EXPECT_EQ(m_Scene.Playing(), 0);
    EXPECT_TRUE(Shows(m_Rig, k_Run)) << "and ends on the same values";
}

TEST_F(CameraManagerTest, TheWorkshopViewLeavesARunningReloadZoneMoveAlone)
{
    m_Camera.FollowPlayer(false);
    m_Camera.FollowReloadZone();
    m_Scene.env.Tick(30);
    m_Camera.FollowGunLoader();
    // True only until the next tick, when the reload move still running writes its own offset
    // again.
    EXPECT_TRUE(Shows(m_Rig, k_Workshop));
    EXPECT_TRUE(m_Camera.RememberedSequence().IsPlaying());
    // 30 + 60 = 90 frames completes the 1.5 s move. The rig therefore ends on the reload offset,
    // although the workshop view was called last.
    m_Scene.env.Tick(60);
    EXPECT_FALSE(m_Camera.RememberedSequence().IsPlaying());
    EXPECT_TRUE(Near(m_Rig.FollowOffset(), k_ReloadFromRun.followOffset)) << "the move ran to its own end";
}

TEST_F(CameraManagerTest, TheWorkshopViewStopsRunAndBonusGlides)
{
    struct Case {
        const char* name;
        std::function<void(CameraManager&)> glide;
    };
    const Case cases[] = {
        {"run glide", [](CameraManager& c) { c.FollowPlayer(true); }},
        {"bonus glide", [](CameraManager& c) { c.ToBonusView(); }},
    };
    for (const Case& c : cases) {
        // Both cases share one scene, so each begins by setting the run view at once. The second
        // also relies on the first having left no tween behind.
        m_Camera.FollowPlayer(false);
        c.glide(m_Camera);
        m_Scene.env.Tick(20);
        m_Camera.FollowGunLoader();
        EXPECT_EQ(m_Scene.Playing(), 0) << c.name;
        // Longer than the 120 frames of the bonus glide, the longer of the two, so a tween that
        // had survived would have moved the rig off the workshop values by now.
        m_Scene.env.Tick(150);
        EXPECT_TRUE(Shows(m_Rig, k_Workshop)) << c.name << ": the workshop holds its own values";
    }
}

TEST(CameraManagerCases, OnlyTheReloadZoneMoveIsCutShortByALaterView)
{
    struct Case {
        const char* name;
        std::function<void(CameraManager&)> first;
        glm::vec3 firstEndOffset;
        std::function<void(CameraManager&)> later;
        bool cutShort;
    };
    const Case cases[] = {
        {"reload zone, then run", [](CameraManager& c) { c.FollowReloadZone(); }, k_ReloadFromRun.followOffset,
         [](CameraManager& c) { c.FollowPlayer(true); }, true},
        {"reload zone, then bonus", [](CameraManager& c) { c.FollowReloadZone(); }, k_ReloadFromRun.followOffset,
         [](CameraManager& c) { c.ToBonusView(); }, true},
        {"bonus, then run", [](CameraManager& c) { c.ToBonusView(); }, k_BonusFromWorkshop.followOffset,
         [](CameraManager& c) { c.FollowPlayer(true); }, false},
        {"run, then reload zone", [](CameraManager& c) { c.FollowPlayer(true); }, k_Run.followOffset,
         [](CameraManager& c) { c.FollowReloadZone(); }, false},
    };
    for (const Case& c : cases) {
        CameraScene scene;
        scene.camera.FollowGunLoader();
        c.first(scene.camera);
        // 20 frames is well inside even the shortest glide of 60, so the first one is still on its
        // way when the later view is called.
        scene.env.Tick(20);
        c.later(scene.camera);
        // Read with no tick in between. A glide that is cut short jumps to its end, so the rig
        // stands on that offset exactly; one left running is still somewhere before it.
        EXPECT_EQ(Near(scene.rig.FollowOffset(), c.firstEndOffset), c.cutShort) << c.name;
        // Enough for whatever is left: the longest case is a new bonus glide of 120 frames.
        scene.env.Tick(150);
        EXPECT_EQ(scene.Playing(), 0) << c.name;
    }
}

TEST_F(CameraManagerTest, TheRunnerTurnsTheCameraAsItGoes)
{
    PlayerController& player = m_Scene.player;
    m_Camera.FollowGunLoader();
    player.StartRun();
    EXPECT_TRUE(Shows(m_Rig, k_Run)) << "the first touch snaps to the run view";
    EXPECT_EQ(m_Rig.FollowTarget(), &player.GetObject());
    player.ArrivedReloadZone();
    EXPECT_EQ(m_Rig.FollowTarget(), &m_Scene.reloadZone);
    EXPECT_TRUE(m_Camera.RememberedSequence().IsPlaying());
    // 90 frames lets the 1.5 s reload move finish, so the glide back to the run view starts from a
    // camera at rest.
    m_Scene.env.Tick(90);
    // Continuing the run turns the camera back to the runner at once, while the view itself glides
    // for the 60 frames ticked below.
    player.SetUpContinuePos({0.0f, 0.0f, 90.0f});
    EXPECT_EQ(m_Rig.FollowTarget(), &player.GetObject());
    m_Scene.env.Tick(60);
    EXPECT_TRUE(Shows(m_Rig, k_Run)) << "back to the run view in 1 s";
}

TEST_F(CameraManagerTest, ASecondCameraManagerRemovesItself)
{
    CameraManager& second = m_Scene.env.SpawnCamera();
    // The second manager is only marked for destruction here and still exists, yet the registered
    // instance must already be, and remain, the first.
    EXPECT_TRUE(second.GetObject().IsDestroyRequested());
    EXPECT_EQ(CameraManager::Instance(), &m_Camera);
}

TEST_F(CameraManagerTest, AViewWithoutItsTargetKeepsTheCurrentOne)
{
    m_Camera.FollowPlayer(false);
    // Takes away the target that the scene's constructor set, so the view is called with nothing
    // to follow; the rig must then stay on the runner instead of losing its target.
    CameraManager::SetReloadZoneTarget(nullptr);
    m_Camera.FollowReloadZone();
    EXPECT_EQ(m_Rig.FollowTarget(), &m_Scene.player.GetObject());
}

}  // namespace
