// The performance panel: each cell gets the value of its own type, and the panel reads the
// current gun when it is shown, since the gun publishes its bars long before.
#include "game/ui/UIWeaponPerformance.h"

#include "tests/game/ui/ResultScreenTestWorld.h"

#include "game/runner/GunAttachment.h"
#include "game/runner/GunLoadController.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Tallowgate::UIWeaponPerformance;
using Tallowgate::UIWeaponPerformanceCell;
using Type = UIWeaponPerformanceCell::WeaponPerformanceType;

// What a cell shows: its bar's progress, or for income its text.
struct Shown {
    float damage;
    float fireRate;
    float range;
    const char* income;
};

class UIWeaponPerformanceTest : public ::testing::Test {
protected:
    engine::LogCapture m_Quiet;
    result_test::ResultScreenTestWorld m_Run;
    engine::SceneObject& m_Object = engine::Instantiate(m_Run.World(), "UIWeaponPerformance");
    UIWeaponPerformance& m_Panel = *m_Object.GetComponent<UIWeaponPerformance>();

    UIWeaponPerformanceCell& Cell(Type type)
    {
        for (const auto& ref : m_Panel.Cells()) {
            if (ref.Get() && ref.Get()->PerformanceType() == type) {
                return *ref.Get();
            }
        }
        ADD_FAILURE() << "no cell of type " << static_cast<int>(type);
        return *m_Panel.Cells().front().Get();
    }
    void ExpectShown(const Shown& shown)
    {
        EXPECT_FLOAT_EQ(Cell(Type::Damage).Bar()->Progress(), shown.damage);
        EXPECT_FLOAT_EQ(Cell(Type::FireRate).Bar()->Progress(), shown.fireRate);
        EXPECT_FLOAT_EQ(Cell(Type::Range).Bar()->Progress(), shown.range);
        EXPECT_EQ(Cell(Type::Income).ValueText()->GetText(), shown.income);
    }
    Tallowgate::GunAttachment& MakeAttachment(float damagePercent)
    {
        const engine::Json node = {{"name", "Scope"},
                                   {"components",
                                    {{{"type", "GunAttachment"}, {"m_GunAttachmentData", {{"DamagePercent", damagePercent}}}}}}};
        return *engine::InstantiateNode(m_Run.World(), node, &m_Run.World().GetContent(), "test")
                    .GetComponent<Tallowgate::GunAttachment>();
    }
};

TEST_F(UIWeaponPerformanceTest, EachCellTakesTheValueOfItsOwnType)
{
    ASSERT_EQ(m_Panel.Cells().size(), 4u);
    // Rows swapped at run time: the values follow the types, not the order of the rows.
    m_Panel.Cells()[0].Get()->SetPerformanceType(Type::Range);
    m_Panel.Cells()[2].Get()->SetPerformanceType(Type::Damage);
    Tallowgate::EventManager::Instance().Broadcast(
        Tallowgate::WeaponPerformanceEvent{.Damage = 0.2f, .FireRate = 0.5f, .Range = 0.8f, .Income = 1.5f});
    ExpectShown({0.2f, 0.5f, 0.8f, "x1.5"});
    EXPECT_FLOAT_EQ(m_Panel.Cells()[0].Get()->Bar()->Progress(), 0.8f);
}

TEST_F(UIWeaponPerformanceTest, WhenShownItReadsTheCurrentGunWhoseBarsWerePublishedWhileItWasHidden)
{
    m_Object.SetActive(false);
    {
        // The workshop: the gun on the turntable, without attachments.
        engine::SceneObject& turntable = engine::Instantiate(m_Run.World(), "GunLoadController");
        ASSERT_TRUE(turntable.GetComponent<Tallowgate::GunLoadController>()->LoadGun(1));
        m_Object.SetActive(true);
        ExpectShown({0.1f, 0.1f, 0.1f, "x1"});
        m_Object.SetActive(false);
    }
    {
        // The run's end: the runner's gun, half way to its maximum damage, income 1.5.
        Tallowgate::PlayerGun& gun = m_Run.MakeGun("gun");
        Tallowgate::GunData row = runner_test::TestGunRow();
        row.Income = 1.5f;
        gun.SetGunData(row);
        Tallowgate::GunAttachment* scope = &MakeAttachment(50.0f);
        gun.SetUpAttachments(std::span(&scope, 1));
        m_Run.SpawnRunner().SetUpMainGun(gun.GetObject());
        m_Object.SetActive(true);
        ExpectShown({0.55f, 0.1f, 0.1f, "x1.5"});
    }
}

}  // namespace
