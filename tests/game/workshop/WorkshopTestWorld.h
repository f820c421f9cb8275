// A workshop for the slot and gun builder tests: the shipped content and guns, the game data
// tables, a save store over a folder of its own, and a stand-in for the merge grid that makes
// and destroys crates (TestCrate) and counts what it did.
#pragma once

#include "tests/game/data/SaveTestSupport.h"

#include "game/data/DataManager.h"
#include "game/data/SaveManager.h"
#include "game/runner/PlayerGun.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/IAttachmentDropTarget.h"
#include "game/workshop/IAttachmentItem.h"
#include "game/workshop/IAttachmentItemSource.h"
#include "support/GameTestWorld.h"

#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

namespace workshop_test {

// A crate as the grid makes it, reduced to what the builder asks of it.
class TestCrate final : public engine::Component, public Tallowgate::IAttachmentItem {
public:
    [[nodiscard]] int Level() const override { return m_Level; }
    void SetLevel(int level) override { m_Level = level; }
    [[nodiscard]] Tallowgate::IAttachmentDropTarget* EquippingSlot() const override
    {
        return Tallowgate::IAttachmentDropTarget::Resolve(m_Slot);
    }
    void SetEquippingSlot(Tallowgate::IAttachmentDropTarget* slot) override
    {
        m_Slot = slot != nullptr ? &slot->DropTargetComponent() : nullptr;
    }
    void Hide(bool) override { Hidden = true; }
    [[nodiscard]] engine::Component& ItemComponent() override { return *this; }

    bool Hidden = false;

private:
    int m_Level = 1;
    engine::Ref<engine::Component> m_Slot;
};

// The merge grid's side: makes crates on request and destroys the ones handed back.
class TestGrid final : public engine::Component, public Tallowgate::IAttachmentItemSource {
public:
    void Awake() override { Register(*this, *this); }
    void OnDestroy() override { Unregister(GetWorld(), *this); }

    Tallowgate::IAttachmentItem* SpawnAttachmentItem(int level, bool) override
    {
        ++Spawned;
        return &Crate(level);
    }
    void DestroyAttachmentItem(Tallowgate::IAttachmentItem& item) override
    {
        ++Destroyed;
        GetWorld().Destroy(item.ItemComponent().GetObject());
    }

    // A new crate of `level` on the grid.
    TestCrate& Crate(int level)
    {
        auto& crate = GetWorld().CreateObject("Crate").AddComponent<TestCrate>();
        crate.SetLevel(level);
        return crate;
    }

    int Spawned = 0;
    int Destroyed = 0;
};

class WorkshopTestWorld : public support::GameTestWorld {
public:
    WorkshopTestWorld()
    {
        SaveTest::UseTestCipher(World());
        m_Store = &World().CreateObject("SaveManager").AddComponent<Tallowgate::SaveManager>(m_Saves.Path());
        m_Data = engine::Instantiate(World(), "DataManager").GetComponent<Tallowgate::DataManager>();
    }

    [[nodiscard]] Tallowgate::DataManager& Data() { return *m_Data; }
    [[nodiscard]] Tallowgate::GunBuildSaveData& GunRecord() { return m_Store->GetGunBuildSaveData(); }
    [[nodiscard]] const SaveTest::Folder& Saves() const { return m_Saves; }

    // The merge grid stand-in, made on first use.
    TestGrid& Grid()
    {
        if (m_Grid == nullptr) {
            m_Grid = &World().CreateObject("Grid").AddComponent<TestGrid>();
        }
        return *m_Grid;
    }

    // Gun `id` of the shipped content, as the gun loader makes it.
    Tallowgate::GunBuilder& MakeGun(int id = 1)
    {
        Tallowgate::PlayerGun* gun = Tallowgate::PlayerGun::Instantiate(*m_Data, id);
        EXPECT_NE(gun, nullptr);
        Tallowgate::GunBuilder* builder = gun->GetComponent<Tallowgate::GunBuilder>();
        EXPECT_NE(builder, nullptr) << "every gun template carries a GunBuilder";
        return *builder;
    }

private:
    SaveTest::Folder m_Saves;
    Tallowgate::SaveManager* m_Store = nullptr;
    Tallowgate::DataManager* m_Data = nullptr;
    TestGrid* m_Grid = nullptr;
};

}  // namespace workshop_test
