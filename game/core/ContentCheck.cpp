#include "game/core/ContentCheck.h"

#include "engine/core/Image.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/data/GameDataCheck.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"

#include <algorithm>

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
    if (!engine::SceneFileExists(content, k_FirstScene)) {
        problems.push_back("scenes/" + std::string(k_FirstScene) + ".json: missing (the game starts from it)");
    }
    std::error_code ec;
    const fs::path folder = content.Resolve("scenes");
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

void CheckSettings(const engine::Content& content, std::vector<std::string>& problems)
{
    const std::string file(SaveManager::k_SettingsFile);
    if (std::string problem = SaveSettings::CheckFile(content.Resolve(file), file); !problem.empty()) {
        problems.push_back(std::move(problem) + " (play would neither read nor write saves)");
    }
}

// Every PNG anywhere under the content folder, decoded by the loader the game uses.
void CheckImages(const engine::Content& content, std::vector<std::string>& problems)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(content.Root(), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());  // the listing reads the same on every machine
    for (const fs::path& file : files) {
        std::string reason;
        if (!engine::Image::ReadPng(file, reason)) {
            problems.push_back(fs::relative(file, content.Root(), ec).generic_string() + ": " + reason);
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
    CheckSettings(world.GetContent(), problems);
    CheckImages(world.GetContent(), problems);
    return problems;
}

}  // namespace Tallowgate
