// The gun loader: the saved current gun on the turntable, the fall-back for an id the gun
// table does not know, and the hand-over of the very same gun object to the runner.
#include "game/runner/GunLoadController.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/data/DataManager.h"
#include "game/data/GunBuildSaveData.h"
#include "game/workshop/GunBuilder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Tallowgate::GunLoadController;

// Follows a gun from the save record to the runner. LoadGun takes the saved id or the one passed
// in and puts that gun under the loader, which itself hangs on the turntable; LoadPlayerGun then
// moves the same object onto the runner. The hand-over needs both a loaded gun and a spawned
// runner, and without either the gun arrangement stays as it was and a message is logged. Save
// record and gun table are reached through their managers' instances.
class GunLoadControllerTest : public ::testing::Test {
protected:
    engine::LogCapture m_Log;
    result_test::ResultScreenTestWorld m_Run;
    // Members are initialised in the order written: MakeTurntable needs the run's world, and the
    // loader is created under the turntable, so these declarations cannot be swapped.
    engine::SceneObject& m_Turntable = MakeTurntable();
    GunLoadController& m_Loader = *engine::Instantiate(m_Run.World(), "GunLoadController", &m_Turntable)
                                       .GetComponent<GunLoadController>();

    engine::SceneObject& MakeTurntable()
    {
        engine::SceneObject& turntable = m_Run.World().CreateObject("Turntable");
        // Away from the origin and turned by 40 degrees, so a gun placed in world instead of local
        // coordinates would miss its expected place.
        turntable.GetTransform().SetPosition({2.0f, 1.0f, -3.0f});
        turntable.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 40.0f, 0.0f))));
        return turntable;
    }
    // Returns a reference to the live record, so a test sets the saved gun by plain assignment.
    static Tallowgate::GunBuildSaveData& GunRecord() { return Tallowgate::SaveManager::Instance()->GetGunBuildSaveData(); }
    static int LowestGunId()
    {
        const std::vector<int> ids = Tallowgate::DataManager::Instance()->AllGunIds();
        // The table must hold at least one gun, since the smallest element of an empty list cannot
        // be read.
        return *std::min_element(ids.begin(), ids.end());
    }
};

TEST_F(GunLoadControllerTest, PutsTheSavedCurrentGunOnTheTurntableAndReplacesItOnRequest)
{
    GunRecord().CurrentGunId = 3;
    m_Loader.LoadGun();
    EXPECT_EQ(m_Loader.SaveData(), &GunRecord());
    Tallowgate::PlayerGun* gun = m_Loader.CurrentGun();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetGunData().Id, 3);
    EXPECT_EQ(gun->GetObject().Parent(), &m_Loader.GetObject());
    // The gun stands on the turntable as its builder frames it for the workshop.
    const Tallowgate::GunBuilder* builder = gun->GetComponent<Tallowgate::GunBuilder>();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(gun->GetTransform().LocalPosition(), builder->WorkshopOffset());
    EXPECT_EQ(gun->GetTransform().LocalScale(), glm::vec3(builder->WorkshopScale()));
    EXPECT_LT(glm::distance(gun->GetTransform().Position(),
                            m_Loader.GetTransform().TransformPoint(builder->WorkshopOffset())),
              1e-5f)
        << "the gun stands at its place on the turntable";
    EXPECT_FLOAT_EQ(gun->Damage(), gun->GetGunData().BaseDamage) << "no attachment is fitted yet";

    ASSERT_TRUE(m_Loader.LoadGun(2));
    // No frame has run since the swap, so the old gun can still be read although its removal is
    // already requested.
    EXPECT_TRUE(gun->GetObject().IsDestroyRequested()) << "the old gun goes";
    ASSERT_NE(m_Loader.CurrentGun(), nullptr);
    EXPECT_EQ(m_Loader.CurrentGun()->GetGunData().Id, 2);
    EXPECT_TRUE(m_Log.Warnings().empty());
}

TEST_F(GunLoadControllerTest, AGunIdTheTableDoesNotKnowLoadsTheLowestGunWithOneWarning)
{
    struct Case {
        const char* name;
        bool fromTheRecord;  // LoadGun() with the saved id, else LoadGun(id)
        int id;
    };
    // Ids too high, negative and zero are covered, and both ways of asking for a gun are used.
    for (const Case c : {Case{"saved", true, 999}, Case{"saved negative", true, -4}, Case{"asked for", false, 999},
                         Case{"asked for zero", false, 0}}) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count below sees only the warnings of this load.
        m_Log.Clear();
        if (c.fromTheRecord) {
            GunRecord().CurrentGunId = c.id;
            m_Loader.LoadGun();
        } else {
            // Falling back still counts as success: the call returns true although another gun was
            // loaded.
            EXPECT_TRUE(m_Loader.LoadGun(c.id));
        }
        ASSERT_NE(m_Loader.CurrentGun(), nullptr) << "never a workshop without a gun";
        EXPECT_EQ(m_Loader.CurrentGun()->GetGunData().Id, LowestGunId());
        const std::vector<std::string> warnings = m_Log.Warnings();
        // The id is searched for as plain text, so for id 0 a warning with any 0 in it counts.
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string& w) { return w.find(std::to_string(c.id)) != std::string::npos; }),
                  1)
            << ::testing::PrintToString(warnings);
        m_Run.Tick();
    }
}

TEST_F(GunLoadControllerTest, TheRunnerTakesOverTheSameGunObjectWhichOutlivesTheWorkshop)
{
    m_Loader.LoadGun();
    Tallowgate::PlayerGun* gun = m_Loader.CurrentGun();
    ASSERT_NE(gun, nullptr);
    // The runner must exist before LoadPlayerGun, which otherwise leaves the gun where it is.
    Tallowgate::PlayerController& runner = m_Run.SpawnRunner();
    m_Loader.LoadPlayerGun();
    EXPECT_EQ(runner.MainGun(), gun);
    EXPECT_TRUE(gun->GetObject().IsDescendantOf(runner.GetObject()));
    // The loader goes with the turntable. The gun survives because it already hangs below the
    // runner.
    m_Run.World().Destroy(m_Turntable);  // the workshop set goes once the run is set up
    m_Run.TickSeconds(1.0f);
    // From here on m_Loader refers to a destroyed object and must not be used.
    EXPECT_EQ(GunLoadController::Instance(), nullptr);
    ASSERT_EQ(runner.MainGun(), gun) << "the gun rides on the runner";
    EXPECT_LT(glm::distance(gun->GetTransform().Position(), runner.GunMount().GetTransform().Position()), 1e-4f)
        << "it has hopped onto the runner";
    EXPECT_LT(glm::distance(gun->GetTransform().LossyScale(), glm::vec3(1.0f)), 1e-4f)
        << "it runs at its own size, not the size the workshop showed it at";
}

TEST_F(GunLoadControllerTest, HandingOverWithoutAGunOrARunnerChangesNothingAndSaysWhy)
{
    // The order matters: the first call meets no gun, and only after a load can the second reach
    // the check for a runner.
    m_Loader.LoadPlayerGun();
    EXPECT_TRUE(m_Log.Contains("no gun is loaded"));
    m_Loader.LoadGun();
    m_Loader.LoadPlayerGun();
    EXPECT_TRUE(m_Log.Contains("no runner"));
    ASSERT_NE(m_Loader.CurrentGun(), nullptr);
    EXPECT_EQ(m_Loader.CurrentGun()->GetObject().Parent(), &m_Loader.GetObject()) << "it stays on the turntable";
}

}  // namespace
