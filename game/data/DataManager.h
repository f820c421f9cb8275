// The balance tables as the game reaches them: the single-instance component that reads
// the four CSV tables of the content folder when it is created and answers every lookup
// by gun id, crate level or bonus row, and builds crates and gun previews from the
// configuration assets' templates.
#pragma once

#include "game/data/CratesConfig.h"
#include "game/data/GameDataTables.h"
#include "game/data/GunsConfig.h"

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/InstanceSlot.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <vector>

namespace Tallowgate {


class DataManager : public engine::Component {
public:
    // The template fields naming the two configuration assets (the content check reads them).
    static constexpr std::string_view k_GunsConfigField = "m_GunsConfig";
    static constexpr std::string_view k_CratesConfigField = "m_CratesConfig";

    static void DeclareFields(engine::FieldList<DataManager>& f);

    // The registered instance, or null when none exists.
    [[nodiscard]] static DataManager* Instance() { return s_Instance.Get(); }

    // Registers this instance and loads the tables; a second instance removes its object.
    void Awake() override;

    // Loads the four tables in order; each one that fails is logged and stays empty.
    void Initialize();
    void LoadGunDatas();
    void LoadCrateDatas();
    void LoadCratesUnlockDatas();
    void LoadBonusObstacleDatas();

    // The row of gun `id`, or none.
    [[nodiscard]] std::optional<GunData> FindGunData(int id) const { return m_Tables.FindGunData(id); }
    // The gun ids in table order, each once.
    [[nodiscard]] std::vector<int> AllGunIds() const { return m_Tables.AllGunIds(); }
    // The template of gun `id` (named like the gun in GunsConfig), or null: no such gun or no
    // template of its name. PlayerGun::Instantiate makes a gun of it.
    [[nodiscard]] const engine::Template* GetGunTemplate(int id) const;
    // A new root instance of gun `id`'s preview template (its Name + "_Preview"), or null.
    engine::SceneObject* InstantiateGunPreview(int id);

    // The icon of gun `id` (the sprite named like the gun), or null.
    [[nodiscard]] std::shared_ptr<const engine::Sprite> GetGunSprite(int id) const;
    // The sprite of the crate of `level` (wrapping like FindCrateData), or null.
    [[nodiscard]] std::shared_ptr<const engine::Sprite> GetCrateSprite(int level) const;

    // The crate row of `level`, wrapping round the number of crate templates; or none.
    [[nodiscard]] std::optional<CrateData> FindCrateData(int level) const;
    // A new root instance of the template of crate `level`, or null.
    engine::SceneObject* InstantiateCrate(int level);

    // Total purchases at which crate level `level` is reached (see GameDataTables).
    [[nodiscard]] int CrateUnlockRequireCount(int level) const { return m_Tables.CrateUnlockRequireCount(level); }
    // The bonus row `row` (from 1), or none.
    [[nodiscard]] std::optional<BonusObstacleData> GetBonusObstacleData(int row) const
    {
        return m_Tables.GetBonusObstacleData(row);
    }

    // True when all four tables loaded. Play cannot go on without them: when false,
    // LoadErrors says which failed and why.
    [[nodiscard]] bool AllTablesLoaded() const { return m_Tables.AllLoaded(); }
    // One problem per table that failed to load, in load order; each names the table's file
    // and the place ("GameData/Guns.csv: line 3, column Income (9): expected ...").
    [[nodiscard]] std::vector<CsvProblem> LoadErrors() const { return m_Tables.LoadErrors(); }

    // The tables themselves (IsLoaded, LoadError per table), for tools and tests.
    [[nodiscard]] const GameDataTables& Tables() const { return m_Tables; }

private:
    void Load(GameDataTables::Table table);

    inline static engine::InstanceSlot<DataManager> s_Instance{engine::InstancePolicy::KeepFirst};

    engine::AssetRef<GunsConfig> m_GunsConfig;
    engine::AssetRef<CratesConfig> m_CratesConfig;
    GameDataTables m_Tables;
};

}  // namespace Tallowgate
