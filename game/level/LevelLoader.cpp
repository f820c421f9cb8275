/*
 * Chooses the level to play, builds it into the world and moves the saved progress on afterwards.
 * LoadLevel takes the definition from GetLevel, which follows the pinned level or the save record,
 * then builds the placed objects, terrain, conveyor and markers, each into a slot of its own whose
 * old object is replaced. The bonus zone found among the markers is remembered for CheckBonusZone,
 * which fits its last rows to the runner's firepower. LevelComplete advances the counters that the
 * next choice reads, and UnloadCurrentLevel clears the slots' objects.
 */
#include "game/level/LevelLoader.h"

#include "game/level/BonusZoneCheck.h"

#include "game/data/PlayerSaveData.h"
#include "game/data/SaveManager.h"
#include "game/level/ILevelReloadZone.h"
#include "game/level/LevelConveyorGenerator.h"
#include "game/level/LevelManager.h"
#include "game/level/Spawnable.h"
#include "game/level/StoredDataError.h"
#include "game/level/TerrainGenerator.h"
#include "game/runner/PlayerController.h"

#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Tallowgate {

namespace {

constexpr const char* k_LevelRootName = "LevelManager";
constexpr const char* k_MarkersRootName = "Level Markers";

// The first component of `object` or its active children that is a T, or null.
template <typename T>
T* FindIn(engine::SceneObject& object)
{
    return object.GetComponentInChildren<T>();
}

// The bonus zone on the root of `tpl`, read without building anything; null when the root has
// none. A zone that does not read is logged and counts as none.
std::unique_ptr<engine::Component> ReadBonusZone(const engine::Content& content, const engine::Template& tpl)
{
    // Stays null when the root is no object, has no "components" or holds something other than an
    // array there; each case counts as no zone.
    const engine::Json* components = nullptr;
    if (tpl.root.is_object()) {
        if (const auto it = tpl.root.find("components"); it != tpl.root.end() && it->is_array()) {
            components = &*it;
        }
    }
    if (!components) {
        return nullptr;
    }
    for (const engine::Json& entry : *components) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            continue;
        }
        // A component type that the registry does not know is passed over and the search goes on.
        const auto* type = engine::ComponentRegistry::Instance().Find(entry["type"].get<std::string>());
        if (!type) {
            continue;
        }
        try {
            std::unique_ptr<engine::Component> component = engine::ReadTemplateComponent(content, tpl.name, type->type);
            // Whether a type is a bonus zone shows only on an instance, so each component is read
            // in turn until the cast succeeds. The caller owns the one returned; it belongs to no
            // object.
            if (dynamic_cast<ILevelBonusZone*>(component.get()) != nullptr) {
                return component;
            }
        } catch (const engine::ContentError& e) {
            spdlog::error("LevelLoader: the bonus zone's length cannot be read: {}", e.what());
            return nullptr;
        }
    }
    return nullptr;
}

// The x and y the template's root stands at (markers keep them; the level gives the z).
glm::vec2 TemplatePlace(const engine::Template& tpl)
{
    const engine::Json& root = tpl.root;
    if (!root.is_object() || !root.contains("transform") || !root["transform"].is_object()) {
        return glm::vec2(0.0f);
    }
    const engine::Json& transform = root["transform"];
    const auto position = transform.find("position");
    // Three entries are required although only x and y are used. Anything else, including a number
    // missing in the first two, puts the marker at x = 0 and y = 0.
    if (position == transform.end() || !position->is_array() || position->size() != 3 || !(*position)[0].is_number() ||
        !(*position)[1].is_number()) {
        return glm::vec2(0.0f);
    }
    return {(*position)[0].get<float>(), (*position)[1].get<float>()};
}

// An instance of the marker template at the template's x and y and the given z, under `root`;
// null (logged) when it cannot be built.
engine::SceneObject* PlaceMarker(engine::World& world, const engine::TemplateRef& tpl, float z,
                                 engine::SceneObject& root, const char* what)
{
    // Markers are optional: a level that names no template gets none, without a message.
    if (!tpl) {
        return nullptr;
    }
    const glm::vec2 place = TemplatePlace(*tpl);
    try {
        // The marker stands unrotated, as the quaternion is the identity with w first.
        return &engine::Instantiate(world, *tpl, glm::vec3(place, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &root);
    } catch (const engine::ContentError& e) {
        spdlog::error("LevelLoader: the {} marker \"{}\" could not be built and is left out: {}", what, tpl->name,
                      e.what());
        // The failure stays with this marker; the caller goes on to place the others.
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Level order
// ---------------------------------------------------------------------------------------

std::size_t LevelLoader::IndexOf(int number, std::size_t count)
{
    // Avoids a division by zero below. The 0 is no valid index into an empty list, so callers must
    // check for that first, as GetLevel does.
    if (count == 0) {
        return 0;
    }
    const int first = std::max(number, 1);
    // Level numbers count from 1 and wrap round the list: with 5 levels, 1 gives index 0, 5 gives
    // 4 and 6 gives 0 again. Numbers below 1 are taken as 1.
    return static_cast<std::size_t>(first - 1) % count;
}

int LevelLoader::NextRegularLevel(int number, std::size_t count)
{
    // Added in long long, so that the largest int does not overflow. A number below 1 counts as 1,
    // which makes 2 the next.
    const long long next = static_cast<long long>(std::max(number, 1)) + 1;
    if (next <= static_cast<long long>(count)) {
        return static_cast<int>(next);
    }
    // Past the last level the regular run starts over at k_RegularLoopStart, leaving out the
    // levels before it; a list too short to have that level starts over at 1.
    return count >= static_cast<std::size_t>(k_RegularLoopStart) ? k_RegularLoopStart : 1;
}

int LevelLoader::NextSpecialLevel(int number, std::size_t count)
{
    const long long next = static_cast<long long>(std::max(number, 1)) + 1;
    // Special levels start over from the first: with 3 of them, 2 leads to 3 and 3 to 1.
    return next <= static_cast<long long>(count) ? static_cast<int>(next) : 1;
}

// ---------------------------------------------------------------------------------------
// Choosing
// ---------------------------------------------------------------------------------------

const std::vector<LevelRef>& LevelLoader::ListOf(bool special) const
{
    return special ? m_SpecialLevels : m_AllLevels;
}

LevelLoader::Choice LevelLoader::CurrentChoice() const
{
    // A pinned level comes before everything else, so it works without a save store and is played
    // as a regular level even when the record says special.
    if (m_PinnedRegularLevel) {
        return {false, *m_PinnedRegularLevel};
    }
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        spdlog::warn("LevelLoader: no save store; regular level 1 is played");
        return {false, 1};
    }
    const PlayerSaveData& record = saves->GetPlayerSaveData();
    // Without special levels the special run is a regular one.
    if (record.IsSpecialLevel && !m_SpecialLevels.empty()) {
        return {true, record.SpecialGameLevel};
    }
    // The stored number is passed on as it is, even beyond the end of the list; IndexOf does the
    // wrapping.
    return {false, record.RegularGameLevel};
}

std::shared_ptr<const LevelDefinition> LevelLoader::GetLevel(std::string* name) const
{
    const Choice choice = CurrentChoice();
    const std::vector<LevelRef>& list = ListOf(choice.Special);
    const char* kind = choice.Special ? "special" : "regular";
    std::string problem;
    // Must come before IndexOf, whose result for an empty list cannot be used.
    if (list.empty()) {
        problem = fmt::format("there are no {} levels", kind);
    } else {
        const std::size_t index = IndexOf(choice.Number, list.size());
        if (const LevelRef& entry = list[index]) {
            if (name) {
                *name = entry.Name;
            }
            return entry.Definition;
        }
        // The entry is counted from 1 like the level: level 7 of a list of 5 is reported as entry
        // 2 of 5.
        problem = fmt::format("Invalid Level! {} level {} (entry {} of {}) has no definition", kind, choice.Number,
                              index + 1, list.size());
    }
    // Special levels fall back to regular level 1 too. If that is the very entry that has no
    // definition, the test fails and null is returned.
    if (!m_AllLevels.empty() && m_AllLevels.front()) {
        spdlog::error("LevelLoader: {}; regular level 1 (\"{}\") is played instead", problem, m_AllLevels.front().Name);
        if (name) {
            *name = m_AllLevels.front().Name;
        }
        return m_AllLevels.front().Definition;
    }
    spdlog::error("LevelLoader: {}; regular level 1 cannot be played either, so no level is built", problem);
    return nullptr;
}

void LevelLoader::SetLevelDefinition(std::shared_ptr<const LevelDefinition> levelDefinition)
{
    m_CurrentLevel = std::move(levelDefinition);
}

// ---------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------

void LevelLoader::LoadLevel()
{
    // Stays empty when GetLevel returns null, so the stored name then says that no level is
    // current.
    std::string name;
    m_CurrentLevel = GetLevel(&name);
    m_CurrentLevelName = name;
    // Forgotten before anything can return early, so that CurrentBonusZone cannot hand out the
    // zone of the level before.
    m_CurrentBonusZone.Reset();
    if (!m_CurrentLevel) {
        return;  // GetLevel has said why
    }
    if (PlayerController* player = PlayerController::Instance()) {
        player->SetMaxXPosition(m_CurrentLevel->LevelWidth);
    }
    engine::World& world = GetWorld();
    // The steps keep to their own slots, but the markers must be placed before the search for the
    // bonus zone below.
    LoadLevel(world, m_CurrentLevel, m_CurrentLevelName, m_CurrentLevelGO);
    CreateTerrain(world, *m_CurrentLevel, m_CurrentTerrainGO);
    CreateConveyor(world, *m_CurrentLevel, m_CurrentConveyorGO);
    PlaceLevelMarkers(world, *m_CurrentLevel, m_LevelMarkersGO);
    if (engine::SceneObject* markers = m_LevelMarkersGO.Get()) {
        if (ILevelBonusZone* zone = FindIn<ILevelBonusZone>(*markers)) {
            // The interface is no component, so the zone is kept as a component, whose Ref notices
            // when it is destroyed. CurrentBonusZone casts it back.
            m_CurrentBonusZone = dynamic_cast<engine::Component*>(zone);
        }
    }
    spdlog::info("LevelLoader: level \"{}\" built", m_CurrentLevelName);
}

void LevelLoader::LoadLevel(engine::World& world, const std::shared_ptr<const LevelDefinition>& level,
                            std::string_view levelName, engine::Ref<engine::SceneObject>& slot)
{
    // Tested before the slot is touched, so a null level leaves the objects of the last one
    // standing.
    if (!level) {
        spdlog::error("Invalid Level!");
        return;
    }
    if (engine::SceneObject* old = slot.Get()) {
        world.Destroy(*old);
    }
    engine::SceneObject& root = world.CreateObject(k_LevelRootName);
    slot = &root;
    LevelManager& manager = root.AddComponent<LevelManager>();
    // The manager has its definition before the first object is built or handed to it.
    manager.SetLevelDefinition(level);

    const std::vector<SpawnableObject>& records = level->Spawnables;
    // A record that cannot be used is logged with its index in Spawnables, counted from 0, and
    // skipped; the ones after it are still built, in list order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SpawnableObject& record = records[i];
        if (!record.SpawnableTemplate) {
            spdlog::warn("LevelLoader: level \"{}\", object {}: no template; skipped", levelName, i);
            continue;
        }
        engine::SceneObject* instance = nullptr;
        try {
            instance = &engine::Instantiate(world, *record.SpawnableTemplate, record.Position,
                                            engine::EulerToQuat(record.EulerAngles));
        } catch (const engine::ContentError& e) {
            spdlog::error("LevelLoader: level \"{}\", object {} (\"{}\") could not be built and is skipped: {}",
                          levelName, i, record.SpawnableTemplate->name, e.what());
            continue;
        }
        // An instance without a Spawnable is still placed and parented, but its record's scale and
        // stored data are not applied and the manager does not learn of it.
        if (Spawnable* spawnable = instance->GetComponent<Spawnable>()) {
            spawnable->SetScale(record.Scale);
            // Caught here and not with the build errors above, because the object exists by now:
            // it stays in the level and is added to the manager like the others.
            try {
                spawnable->SetStoredDatas(std::vector<SpawnableObjectData>(record.Datas));
            } catch (const StoredDataError& e) {
                spdlog::error("LevelLoader: level \"{}\", object {} (\"{}\"): stored value {} = \"{}\" does not read "
                              "({}); the object keeps its template's values",
                              levelName, i, record.SpawnableTemplate->name, e.Key(), e.Value(), e.what());
            }
            manager.AddSpawnable(*spawnable);
        }
        // Done for every instance that was built, whether or not it has a Spawnable.
        instance->SetParent(&root, true);
    }
}

float LevelLoader::BonusLength(const engine::Content& content, const LevelDefinition& level)
{
    if (!level.BonusZoneTemplate) {
        return 0.0f;
    }
    // Read from the template because the terrain is sized before the zone is placed. `read` owns
    // the component, so it has to outlive `zone`, which only points into it.
    const std::unique_ptr<engine::Component> read = ReadBonusZone(content, *level.BonusZoneTemplate);
    const auto* zone = dynamic_cast<const ILevelBonusZone*>(read.get());
    if (!zone) {
        return 0.0f;  // a marker without a zone adds no length
    }
    // A start buffer of 4 and a spacing of 2 with the default 20 rows give 4 + 2 * 20 = 44.
    return zone->StartBuffer() + zone->RowSpacing() * static_cast<float>(level.BonusRows);
}

void LevelLoader::CreateTerrain(engine::World& world, const LevelDefinition& level, engine::Ref<engine::SceneObject>& slot)
{
    TerrainGenerator::TerrainDimensions dimensions;
    dimensions.Width = level.LevelWidth;
    dimensions.Length = level.LevelLength;
    dimensions.StartBuffer = level.LevelLengthBufferStart;
    // The bonus zone begins at LevelLength, so its length goes onto the end buffer: 5 and a zone
    // of 44 make 49 of track after the finish.
    dimensions.EndBuffer = level.LevelLengthBufferEnd + BonusLength(world.GetContent(), level);
    dimensions.Thickness = level.LevelThickness;
    TerrainGenerator::CreateTerrain(world, dimensions, level.TerrainMaterial.Shared(), level.TerrainEdgeMaterial.Shared(),
                                    slot);
}

void LevelLoader::CreateConveyor(engine::World& world, const LevelDefinition& level,
                                 engine::Ref<engine::SceneObject>& slot)
{
    LevelConveyorGenerator::ConveyorDimensions dimensions;
    // The belt's centre lies to the left of the track, which is centred on x = 0: half of each
    // width plus the gap. With widths 5 and 2 that is -(2.5 + 1 + k_ConveyorGap), which leaves
    // exactly the gap between the two edges.
    dimensions.PositionX = -(level.LevelWidth * 0.5f + level.ConveyorWidth * 0.5f + k_ConveyorGap);
    dimensions.Width = level.ConveyorWidth;
    dimensions.Length = level.ConveyorLength;
    dimensions.StartBuffer = level.ConveyorLengthBufferStart;
    dimensions.EndBuffer = level.ConveyorLengthBufferEnd;
    LevelConveyorGenerator::CreateTerrain(world, dimensions, level.ConveyorMaterial.Shared(), slot);
}

void LevelLoader::PlaceLevelMarkers(engine::World& world, const LevelDefinition& level,
                                    engine::Ref<engine::SceneObject>& slot)
{
    // The markers share one root, so destroying it clears those of the last level together.
    if (engine::SceneObject* old = slot.Get()) {
        world.Destroy(*old);
    }
    engine::SceneObject& root = world.CreateObject(k_MarkersRootName);
    slot = &root;

    // Measured from the conveyor's length and not the track's, since the clips on the belt arrive
    // there.
    if (engine::SceneObject* reload = PlaceMarker(world, level.ReloadZoneTemplate,
                                                  level.ConveyorLength + k_ReloadZoneAfterConveyor, root, "reload zone")) {
        if (ILevelReloadZone* zone = FindIn<ILevelReloadZone>(*reload)) {
            zone->SetBulletRequiresCount(level.ReloadBulletCount);
        }
    }
    if (engine::SceneObject* bonus = PlaceMarker(world, level.BonusZoneTemplate, level.LevelLength, root, "bonus zone")) {
        // Set before the zone's first frame, when it lays out its blocks.
        if (ILevelBonusZone* zone = FindIn<ILevelBonusZone>(*bonus)) {
            zone->SetWidth(level.LevelWidth);
            zone->SetRows(level.BonusRows);
        }
    }
    PlaceMarker(world, level.EndTemplate, level.LevelLength, root, "end");
    // The far end of the terrain, by the same sum as in CreateTerrain: 100 + 5 + 44 = 149 with the
    // numbers used there. The two must change together, or the prize no longer stands at the
    // track's end.
    const float prizeZ = level.LevelLength + level.LevelLengthBufferEnd + BonusLength(world.GetContent(), level);
    PlaceMarker(world, level.LevelPrizeTemplate, prizeZ, root, "prize");
}

// ---------------------------------------------------------------------------------------
// During and after the run
// ---------------------------------------------------------------------------------------

ILevelBonusZone* LevelLoader::CurrentBonusZone() const
{
    // Null when no zone was found, or when the one found has been destroyed since.
    return dynamic_cast<ILevelBonusZone*>(m_CurrentBonusZone.GetLive());
}

void LevelLoader::AwakeInstance()
{
    // CheckBonusZone is handed to the world's service as a callback, so whoever asks for the check
    // needs the service and not the loader. The callback holds a plain pointer to this loader.
    GetWorld().Services().Get<BonusZoneCheck>().Set(*this, [this] { CheckBonusZone(); });
}

void LevelLoader::CheckBonusZone()
{
    ILevelBonusZone* zone = CurrentBonusZone();
    // Rows of a special level keep the numbers they have. The choice is worked out afresh from the
    // pin and the save record, not remembered from the build.
    if (!zone || CurrentChoice().Special) {
        return;
    }
    const PlayerController* player = PlayerController::Instance();
    if (!player) {
        spdlog::warn("LevelLoader.CheckBonusZone: no runner to measure; the bonus rows keep their numbers");
        return;
    }
    const float firepower = player->GetPosibleMaxDamage();
    const int rows = zone->Rows();
    for (std::size_t i = 0; i < std::size(k_BonusRowFactors); ++i) {
        // Rows count from 1 at the near end, so the first factor belongs to the last row and the
        // next ones work back towards the runner: with 20 rows, row 20, then 19. A factor of 2 and
        // a firepower of 30 set a row to 60.
        zone->UpdateObstacleValues(rows - static_cast<int>(i), k_BonusRowFactors[i] * firepower);
    }
}

void LevelLoader::LevelComplete()
{
    SaveManager* saves = SaveManager::Instance();
    if (!saves) {
        spdlog::error("LevelLoader.LevelComplete: no save store; the level counters stay as they were");
        return;
    }
    // A reference, so the changes below go into the store's own record.
    PlayerSaveData& record = saves->GetPlayerSaveData();
    // An empty special list counts as a regular run here as it does in CurrentChoice, so the
    // special counter stays still while there is nothing to play from it.
    if (record.IsSpecialLevel && !m_SpecialLevels.empty()) {
        record.SpecialGameLevel = NextSpecialLevel(record.SpecialGameLevel, m_SpecialLevels.size());
    } else {
        record.RegularGameLevel = NextRegularLevel(record.RegularGameLevel, m_AllLevels.size());
    }
    // Goes up by one for either kind of level and does not wrap, unlike the two counters above.
    record.GameLevel += 1;
    // Saved once, after both counters have changed, so that a save does not hold one without the
    // other.
    record.Save();
}

void LevelLoader::UnloadCurrentLevel()
{
    engine::World& world = GetWorld();
    // Goes over the four slots by address; an empty one, or one whose object is already gone, is
    // passed over, so unloading twice does no harm.
    for (engine::Ref<engine::SceneObject>* slot :
         {&m_CurrentLevelGO, &m_LevelMarkersGO, &m_CurrentTerrainGO, &m_CurrentConveyorGO}) {
        if (engine::SceneObject* object = slot->Get()) {
            world.Destroy(*object);
        }
    }
    m_CurrentLevel = nullptr;
    m_CurrentLevelName.clear();
    // From here CurrentBonusZone gives null, and a check that still comes in returns without doing
    // anything.
    m_CurrentBonusZone.Reset();
}

}  // namespace Tallowgate
