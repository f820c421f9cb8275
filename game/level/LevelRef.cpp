/*
 * Turns a template entry into a level name with its definition, reading the level file as part of
 * loading the template. Failures are reported through the load context.
 */
#include "game/level/LevelRef.h"

#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"

namespace engine {

void FieldCodec<Tallowgate::LevelRef>::Load(const Json& j, Tallowgate::LevelRef& value, LoadContext& ctx)
{
    // Emptied first, so null or a failed load never leaves an earlier level in the entry.
    value = {};
    if (j.is_null()) {
        return;
    }
    if (!j.is_object() || !j.contains("level") || !j["level"].is_string()) {
        detail::FailType(ctx, j, "{\"level\": \"Name\"} or null");
    }
    const std::string name = j["level"].get<std::string>();
    if (!ctx.content) {
        ctx.Fail("no content to find level \"" + Excerpt(name) + "\" in");
    }
    const ContentFile* file = ctx.content->FindFile(k_LevelsFolder, name);
    if (!file) {
        ctx.Fail("unknown level \"" + Excerpt(name) + "\" (no " + std::string(k_LevelsFolder) + "/" + Excerpt(name) +
                 ".json)");
    }
    try {
        value.Definition = Tallowgate::LevelDefinition::FromJson(file->root, ctx.content, file->file);
    } catch (const ContentError& e) {
        ctx.Fail(std::string("level \"") + Excerpt(name) + "\" does not read: " + e.what());
    }
    // Set only once the definition has been read, so a name never stands without its level.
    value.Name = name;
}

}  // namespace engine
