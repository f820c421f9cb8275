/*
 * Turns a level's JSON into a LevelDefinition and copies one definition over another. Load finds
 * the file by the level's name and passes its body to FromJson, which checks the type, fills a
 * definition that starts from the defaults, and runs the deferred fix-ups before returning it.
 * DeclareFields is the table that ties JSON members to fields.
 */
#include "game/level/LevelDefinition.h"

#include "engine/scene/Content.h"

#include <string>

namespace Tallowgate {

// The strings are the member names in level files, so changing one cuts off the files that use it.
// A new field has to be added here to be loaded.
void LevelDefinition::DeclareFields(engine::FieldList<LevelDefinition>& f)
{
    f.Add("LevelLength", &LevelDefinition::LevelLength)
        .Add("LevelLengthBufferStart", &LevelDefinition::LevelLengthBufferStart)
        .Add("LevelLengthBufferEnd", &LevelDefinition::LevelLengthBufferEnd)
        .Add("LevelWidth", &LevelDefinition::LevelWidth)
        .Add("LevelThickness", &LevelDefinition::LevelThickness)
        .Add("SnapToGrid", &LevelDefinition::SnapToGrid)
        .Add("GridSize", &LevelDefinition::GridSize)
        .Add("TerrainMaterial", &LevelDefinition::TerrainMaterial)
        .Add("TerrainEdgeMaterial", &LevelDefinition::TerrainEdgeMaterial)
        .Add("ConveyorLength", &LevelDefinition::ConveyorLength)
        .Add("ConveyorWidth", &LevelDefinition::ConveyorWidth)
        .Add("ConveyorLengthBufferStart", &LevelDefinition::ConveyorLengthBufferStart)
        .Add("ConveyorLengthBufferEnd", &LevelDefinition::ConveyorLengthBufferEnd)
        .Add("ConveyorMaterial", &LevelDefinition::ConveyorMaterial)
        .Add("ReloadBulletCount", &LevelDefinition::ReloadBulletCount)
        .Add("EndTemplate", &LevelDefinition::EndTemplate)
        .Add("ReloadZoneTemplate", &LevelDefinition::ReloadZoneTemplate)
        .Add("BonusRows", &LevelDefinition::BonusRows)
        .Add("BonusZoneTemplate", &LevelDefinition::BonusZoneTemplate)
        .Add("LevelPrizeTemplate", &LevelDefinition::LevelPrizeTemplate)
        .Add("Spawnables", &LevelDefinition::Spawnables);
}

std::shared_ptr<LevelDefinition> LevelDefinition::Load(const engine::Content& content, std::string_view name)
{
    // The name "Level1" gives "levels/Level1.json"; the same path serves for reading and for
    // naming the file in errors.
    const std::string file = "levels/" + std::string(name) + ".json";
    return FromJson(content.ReadJson(file), &content, file);
}

std::shared_ptr<LevelDefinition> LevelDefinition::FromJson(const engine::Json& body, const engine::Content* content,
                                                           const std::string& file)
{
    engine::LoadContext ctx;
    ctx.file = file;
    ctx.content = content;
    // The order matters: the member is looked up only once the body is known to be an object that
    // has it.
    if (!body.is_object() || !body.contains("type") || body["type"] != k_TypeName) {
        ctx.Fail("expected an object with \"type\": \"" + std::string(k_TypeName) + "\"");
    }
    auto level = std::make_shared<LevelDefinition>();
    // "type" is no declared field, so it is named separately here; it was checked above.
    engine::FieldList<LevelDefinition>::Of().Load(body, *level, ctx, {"type"});
    // Work put off during loading runs once the fields are filled, and before anyone else can see
    // the level.
    for (const auto& fixUp : ctx.deferred) {
        fixUp();
    }
    return level;
}

void LevelDefinition::SaveValues(const LevelDefinition& updatedLevel)
{
    if (&updatedLevel != this) {
        *this = updatedLevel;
    }
}

}  // namespace Tallowgate
