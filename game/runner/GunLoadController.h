// The gun loader on the workshop's turntable: it puts the player's current gun into the world
// from the saved current gun id, and when a run starts hands that same gun object to the
// runner as its main gun. One instance; the first stays and a newcomer removes itself.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"
#include "game/runner/PlayerGun.h"

#include <optional>

namespace Tallowgate {

class DataManager;
class GunBuildSaveData;
class GunBuilder;

class GunLoadController final : public engine::Component {
public:
    // No editor values: the loader's object is the turntable's centre.
    static void DeclareFields(engine::FieldList<GunLoadController>&) {}

    // The live gun loader, or nullptr.
    [[nodiscard]] static GunLoadController* Instance() { return s_Instance.Get(); }

    // The workshop opens: loads the gun the gun record names as current.
    void LoadGun();
    // Replaces the gun on the turntable with gun `gunId`. An id the gun table does not know
    // (or one whose gun cannot be built) loads the lowest gun id instead, with one warning, so
    // the workshop always has a gun while the tables hold one. True when a gun was loaded.
    bool LoadGun(int gunId);
    // The run starts: the loaded gun becomes the runner's main gun (it is re-parented onto
    // the runner, so it outlives the workshop). Warns and does nothing without gun or runner.
    void LoadPlayerGun();

    // The gun loaded last (still the runner's main gun during the run), or nullptr.
    [[nodiscard]] PlayerGun* CurrentGun() const { return m_CurrentGun.Get(); }
    // The builder of that gun (its slots and fitted crates), or nullptr.
    [[nodiscard]] GunBuilder* CurrentGunBuilder() const;
    // The gun progress record fetched by LoadGun(), or nullptr before it.
    [[nodiscard]] GunBuildSaveData* SaveData() const { return m_SaveData; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The gun of `gunId` built and placed on the turntable, or nullptr.
    PlayerGun* PlaceGun(DataManager& data, int gunId);
    // Shows the gun's slot badges and fits the crates its record keeps, each a crate of the
    // merge grid (the grid must be live before the gun loads), which sets the stats and
    // performance bars; a gun without a builder gets its base stats.
    void SetUpGun(PlayerGun& gun);
    // The lowest gun id of the table, if it has any.
    [[nodiscard]] static std::optional<int> LowestGunId(const DataManager& data);

    engine::Ref<PlayerGun> m_CurrentGun;
    GunBuildSaveData* m_SaveData = nullptr;  // owned by the save store, which outlives the workshop

    static inline engine::InstanceSlot<GunLoadController> s_Instance{engine::InstancePolicy::KeepFirst};
};

}  // namespace Tallowgate
