// A runner level as authored: the track's and the side conveyor's dimensions and
// materials, the templates of the level's markers, and the objects placed on the track in
// build order. Level files are levels/<Name>.json in the content folder:
//
//   { "type": "LevelDefinition", "LevelLength": 100, "TerrainMaterial": {"Color": "#808890"},
//     "EndTemplate": {"template": "FinishLine"},
//     "Spawnables": [ { "SpawnableTemplate": {"template": "Belt"}, "Position": [0, 0, 20],
//                       "Datas": [ {"Key": "XMove", "Value": "True"} ] } ] }
//
// A member missing from the file keeps the default below.
#pragma once

#include "game/level/AbstractLevelData.h"
#include "game/level/SpawnableObject.h"
#include "game/level/SpawnableObjectData.h"

#include "engine/render/MaterialSlot.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/scene/FieldList.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Content;
}

namespace Tallowgate {

class LevelDefinition final : public AbstractLevelData {
public:
    static constexpr std::string_view k_TypeName = "LevelDefinition";
    using SpawnableObject = Tallowgate::SpawnableObject;
    using SpawnableObjectData = Tallowgate::SpawnableObjectData;

    float LevelLength = 100.0f;             // z of the end marker and of the bonus zone's start
    float LevelLengthBufferStart = 5.0f;    // track before z = 0
    float LevelLengthBufferEnd = 5.0f;      // track after LevelLength (the bonus zone adds to it)
    float LevelWidth = 5.0f;                // centred on x = 0
    float LevelThickness = 0.1f;
    bool SnapToGrid = true;                 // authoring: moved spawnables snap to the grid
    float GridSize = 1.0f;                  // authoring: grid step; 0 or less snaps nothing
    engine::MaterialSlot TerrainMaterial;
    engine::MaterialSlot TerrainEdgeMaterial;
    float ConveyorLength = 80.0f;           // the reload zone stands at ConveyorLength + 3
    float ConveyorWidth = 2.0f;
    float ConveyorLengthBufferStart = 1.0f;
    float ConveyorLengthBufferEnd = 1.0f;
    engine::MaterialSlot ConveyorMaterial;
    int ReloadBulletCount = 5;
    engine::TemplateRef EndTemplate;
    engine::TemplateRef ReloadZoneTemplate;
    int BonusRows = 20;
    engine::TemplateRef BonusZoneTemplate;
    engine::TemplateRef LevelPrizeTemplate;
    std::vector<SpawnableObject> Spawnables;  // in build order

    static void DeclareFields(engine::FieldList<LevelDefinition>& f);

    // Reads levels/<name>.json. Throws an engine::ContentError naming the file and the place
    // when it is missing, is no LevelDefinition, or holds a bad member.
    [[nodiscard]] static std::shared_ptr<LevelDefinition> Load(const engine::Content& content, std::string_view name);
    // Reads a definition from the JSON body of `file` (named in errors).
    [[nodiscard]] static std::shared_ptr<LevelDefinition> FromJson(const engine::Json& body,
                                                                   const engine::Content* content,
                                                                   const std::string& file);

    // Takes over every value of `updatedLevel`, the placed objects copied one by one, so
    // that later edits of either definition leave the other as it is. For authoring tools.
    void SaveValues(const LevelDefinition& updatedLevel);
};

}  // namespace Tallowgate
