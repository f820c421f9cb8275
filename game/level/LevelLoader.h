// The runner's level loader: chooses the level the player's progress points at (regular
// levels 1..n, then again from the fourth; special levels wrap to the first), builds it (the
// placed objects under "LevelManager", the track, the side conveyor and the level's markers),
// retunes the bonus zone's last rows when the finish line is crossed, advances the progress
// when a run ends and tears the level down.
//
// Bad content never stops a run: a stored value that does not read stops only that object
// (it keeps its template's value, the rest is built), a record whose template fails is
// skipped, and a level that cannot be had falls back to regular level 1 with one error line.
#pragma once

#include "game/core/Singleton.h"
#include "game/level/ILevelBonusZone.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelRef.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace Tallowgate {

class LevelLoader final : public Singleton<LevelLoader> {
public:
    // After the last regular level the game goes on from this one: the first three are
    // played once.
    static constexpr int k_RegularLoopStart = 4;
    // The reload zone stands this far beyond the side conveyor's end.
    static constexpr float k_ReloadZoneAfterConveyor = 3.0f;
    // The gap between the track's edge and the side conveyor.
    static constexpr float k_ConveyorGap = 0.1f;
    // The bonus zone's last rows are retuned to these multiples of the runner's firepower,
    // the farthest row first.
    static constexpr float k_BonusRowFactors[] = {1.5f, 1.2f, 1.0f, 0.8f};

    static void DeclareFields(engine::FieldList<LevelLoader>& f)
    {
        f.Add("m_AllLevels", &LevelLoader::m_AllLevels)
            .Add("m_SpecialLevels", &LevelLoader::m_SpecialLevels)
            .Add("m_LevelEditMode", &LevelLoader::m_LevelEditMode);
    }

    // ---- Level order (pure) ---------------------------------------------------------------
    // The list index of level `number` in a list of `count` (> 0): numbers below 1 read as 1,
    // numbers past the end wrap round.
    [[nodiscard]] static std::size_t IndexOf(int number, std::size_t count);
    // The regular level after `number`: past the last it is k_RegularLoopStart (1 in a list
    // shorter than that).
    [[nodiscard]] static int NextRegularLevel(int number, std::size_t count);
    // The special level after `number`: past the last it is 1.
    [[nodiscard]] static int NextSpecialLevel(int number, std::size_t count);

    // ---- Properties -----------------------------------------------------------------------
    // Set in the level's authoring set-up: the prize area then shows no prize.
    [[nodiscard]] bool LevelEditMode() const { return m_LevelEditMode; }
    [[nodiscard]] const std::vector<LevelRef>& AllLevels() const { return m_AllLevels; }
    [[nodiscard]] const std::vector<LevelRef>& SpecialLevels() const { return m_SpecialLevels; }
    // The lists come with the loader's template; authoring tools and tests set their own.
    void SetAllLevels(std::vector<LevelRef> levels) { m_AllLevels = std::move(levels); }
    void SetSpecialLevels(std::vector<LevelRef> levels) { m_SpecialLevels = std::move(levels); }
    // The level being played, or null after unloading.
    [[nodiscard]] const std::shared_ptr<const LevelDefinition>& CurrentLevel() const { return m_CurrentLevel; }
    // The name log lines give the current level ("Level03"), or empty.
    [[nodiscard]] const std::string& CurrentLevelName() const { return m_CurrentLevelName; }
    // The roots of the built level (null when not built or destroyed).
    [[nodiscard]] engine::SceneObject* LevelRoot() const { return m_CurrentLevelGO.Get(); }
    [[nodiscard]] engine::SceneObject* TerrainRoot() const { return m_CurrentTerrainGO.Get(); }
    [[nodiscard]] engine::SceneObject* ConveyorRoot() const { return m_CurrentConveyorGO.Get(); }
    [[nodiscard]] engine::SceneObject* MarkersRoot() const { return m_LevelMarkersGO.Get(); }
    // The bonus zone among the markers, or null.
    [[nodiscard]] ILevelBonusZone* CurrentBonusZone() const;

    // ---- Operations -----------------------------------------------------------------------
    // The level the progress record points at, with its name; on any fault regular level 1
    // (one error line), or null when there is no level at all.
    [[nodiscard]] std::shared_ptr<const LevelDefinition> GetLevel(std::string* name = nullptr) const;
    // Plays regular level `number` whatever the progress says (the level-test harness); none
    // goes back to the progress record.
    void PinRegularLevel(std::optional<int> number) { m_PinnedRegularLevel = number; }
    // For authoring tools: the level to treat as current.
    void SetLevelDefinition(std::shared_ptr<const LevelDefinition> levelDefinition);
    // Chooses and builds the current level, replacing one built before.
    void LoadLevel();
    // Retunes the bonus zone's last four rows to the runner's firepower; nothing on a special
    // level or without a bonus zone.
    void CheckBonusZone();
    // The run has ended: the level counters advance and the progress is saved.
    void LevelComplete();
    // Destroys the built level (at the end of the frame); the current level is none again.
    void UnloadCurrentLevel();

    // ---- Building (static: tools build a definition without a loader) ----------------------
    // "LevelManager" with every placed object as a child, replacing the object in `slot`.
    // `levelName` names the level in log lines.
    static void LoadLevel(engine::World& world, const std::shared_ptr<const LevelDefinition>& level,
                          std::string_view levelName, engine::Ref<engine::SceneObject>& slot);
    // The track, with the bonus zone's length added after the level's end.
    static void CreateTerrain(engine::World& world, const LevelDefinition& level,
                              engine::Ref<engine::SceneObject>& slot);
    static void CreateConveyor(engine::World& world, const LevelDefinition& level,
                               engine::Ref<engine::SceneObject>& slot);
    // "Level Markers" with the reload zone, bonus zone, end and prize, each at the x and y of
    // its template and the z the level gives it.
    static void PlaceLevelMarkers(engine::World& world, const LevelDefinition& level,
                                  engine::Ref<engine::SceneObject>& slot);
    // The bonus zone's length along the track as its template gives it, 0 without one.
    [[nodiscard]] static float BonusLength(const engine::Content& content, const LevelDefinition& level);

protected:
    // Hands the world the bonus-zone check the finish line runs when the runner crosses it.
    void AwakeInstance() override;

private:
    // Which list and number the progress points at, after the pin and the empty-list rule.
    struct Choice {
        bool Special = false;
        int Number = 1;
    };
    [[nodiscard]] Choice CurrentChoice() const;
    [[nodiscard]] const std::vector<LevelRef>& ListOf(bool special) const;

    std::vector<LevelRef> m_AllLevels;
    std::vector<LevelRef> m_SpecialLevels;
    std::shared_ptr<const LevelDefinition> m_CurrentLevel;
    std::string m_CurrentLevelName;
    engine::Ref<engine::SceneObject> m_CurrentLevelGO;
    engine::Ref<engine::SceneObject> m_CurrentTerrainGO;
    engine::Ref<engine::SceneObject> m_CurrentConveyorGO;
    engine::Ref<engine::SceneObject> m_LevelMarkersGO;
    engine::Ref<engine::Component> m_CurrentBonusZone;
    bool m_LevelEditMode = false;
    std::optional<int> m_PinnedRegularLevel;
};

}  // namespace Tallowgate
