/*
 * Loads the tables once on waking, then answers lookups by joining a table row with a
 * configuration asset: the row gives a name, and the asset gives the template or sprite of that
 * name. The four loading methods go through Load, which logs a failure and carries on, so one bad
 * table does not keep the next from loading. Template, sprite and instance lookups return null
 * when the row or the asset is missing.
 */
#include "game/data/DataManager.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Tallowgate {

void DataManager::DeclareFields(engine::FieldList<DataManager>& f)
{
    f.Add(std::string(k_GunsConfigField), &DataManager::m_GunsConfig)
        .Add(std::string(k_CratesConfigField), &DataManager::m_CratesConfig);
}

namespace {
constexpr std::string_view k_PreviewSuffix = "_Preview";
}

// An instance that fails to claim the slot skips Initialize, so the tables are read only for the
// registered one.
void DataManager::Awake()
{
    if (s_Instance.Claim(*this)) {
        Initialize();
    }
}

void DataManager::Initialize()
{
    LoadGunDatas();
    LoadCrateDatas();
    LoadCratesUnlockDatas();
    LoadBonusObstacleDatas();
}

void DataManager::LoadGunDatas()
{
    Load(GameDataTables::Table::Guns);
}

void DataManager::LoadCrateDatas()
{
    Load(GameDataTables::Table::Crates);
}

void DataManager::LoadCratesUnlockDatas()
{
    Load(GameDataTables::Table::CratesUnlock);
}

void DataManager::LoadBonusObstacleDatas()
{
    Load(GameDataTables::Table::BonusObstacle);
}

void DataManager::Load(GameDataTables::Table table)
{
    if (!GetWorld().HasContent()) {
        // With no content there is no root path to hand to LoadTable, so the failure is recorded
        // by hand. This must come before the log line, which dereferences the error stored for
        // this table.
        m_Tables.MarkFailed(table, {.File = GameDataTables::FileOf(table),
                                    .Message = "no content folder to read the table from"});
        spdlog::error("DataManager: the table stays empty: {}", m_Tables.LoadError(table)->ToString());
        return;
    }
    for (const CsvProblem& problem : m_Tables.LoadTable(table, GetWorld().GetContent().Root())) {
        // The reader has already logged its warnings; only what emptied the table is added.
        if (problem.EndedLoad) {
            spdlog::error("DataManager: the table stays empty: {}", problem.ToString());
        }
    }
}

const engine::Template* DataManager::GetGunTemplate(int id) const
{
    const std::optional<GunData> gun = FindGunData(id);
    if (!gun || !m_GunsConfig) {
        return nullptr;
    }
    return m_GunsConfig->GetTemplate(gun->Name);
}

engine::SceneObject* DataManager::InstantiateGunPreview(int id)
{
    const std::optional<GunData> gun = FindGunData(id);
    if (!gun || !m_GunsConfig) {
        return nullptr;
    }
    // The row's name and the suffix form the key: a gun named Rifle asks for Rifle_Preview.
    const engine::Template* preview = m_GunsConfig->GetGunPreviewTemplate(gun->Name + std::string(k_PreviewSuffix));
    return preview != nullptr ? &engine::Instantiate(GetWorld(), *preview) : nullptr;
}

std::shared_ptr<const engine::Sprite> DataManager::GetGunSprite(int id) const
{
    const std::optional<GunData> gun = FindGunData(id);
    return gun && m_GunsConfig ? m_GunsConfig->GetIconSprite(GetWorld().Services().Get<engine::SpriteLibrary>(), gun->Name) : nullptr;
}

std::shared_ptr<const engine::Sprite> DataManager::GetCrateSprite(int level) const
{
    const std::optional<CrateData> crate = FindCrateData(level);
    return crate && m_CratesConfig ? m_CratesConfig->GetCrateSprite(GetWorld().Services().Get<engine::SpriteLibrary>(), crate->Name) : nullptr;
}

std::optional<CrateData> DataManager::FindCrateData(int level) const
{
    // The level wraps round the number of templates in the asset, not the number of table rows.
    // Without the asset the count passed is 0.
    return m_Tables.FindCrateData(level, m_CratesConfig ? m_CratesConfig->TotalCount() : 0);
}

engine::SceneObject* DataManager::InstantiateCrate(int level)
{
    const std::optional<CrateData> crate = FindCrateData(level);
    if (!crate || !m_CratesConfig) {
        return nullptr;
    }
    const engine::Template* tpl = m_CratesConfig->GetTemplate(crate->Name);
    return tpl != nullptr ? &engine::Instantiate(GetWorld(), *tpl) : nullptr;
}

}  // namespace Tallowgate
