#include "game/core/ContentCheck.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/core/GameTypes.h"
#include "game/data/GameDataCheck.h"

namespace Tallowgate {

namespace fs = std::filesystem;

namespace {

void CheckTemplates(engine::World& world, std::vector<std::string>& problems)
{
    const engine::Content& content = world.GetContent();
    for (const std::string& name : content.TemplateNames()) {
        try {
            engine::ValidateTemplate(world, content.GetTemplate(name));
        } catch (const engine::ContentError& e) {
            problems.emplace_back(e.what());
        }
    }
}

void CheckSceneFiles(engine::World& world, std::vector<std::string>& problems)
{
    const engine::Content& content = world.GetContent();
    std::error_code ec;
    const fs::path folder = content.Resolve("scenes");
    if (!fs::is_directory(folder, ec)) {
        problems.emplace_back("scenes/: missing (the game starts from scenes/Main.json)");
        return;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        try {
            engine::ValidateSceneFile(world, engine::ReadSceneFile(content, name), &content, engine::SceneFilePath(name));
        } catch (const engine::ContentError& e) {
            problems.emplace_back(e.what());
        }
    }
}

}  // namespace

std::vector<std::string> CheckContent(const fs::path& assets)
{
    RegisterGameTypes();
    std::vector<std::string> problems;
    for (const CsvProblem& p : GameDataCheck::CheckFolder(assets)) {
        problems.push_back(p.ToString());
    }
    engine::World world;  // a scratch world: templates are built there but never switched on
    try {
        world.SetContent(std::make_shared<engine::Content>(assets));
    } catch (const engine::ContentError& e) {
        problems.emplace_back(e.what());
        return problems;
    }
    CheckTemplates(world, problems);
    CheckSceneFiles(world, problems);
    return problems;
}

}  // namespace Tallowgate
