#include "game/core/ContentCheck.h"

#include "engine/render/Image.h"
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

// A problem met building one root of a scene file on its own, placed as loading the whole
// file places it: "scenes/Main.json: /components/0: ..." becomes ".../objects/2/components/0: ...".
std::string AtSceneRoot(const std::string& message, const std::string& file, std::size_t index)
{
    const std::string prefix = file + ": /";
    if (message.rfind(prefix, 0) != 0) {
        return message;  // the problem lies in another file (a placed template)
    }
    const std::string rest = message.substr(prefix.size());
    const std::string root = file + ": /objects/" + std::to_string(index);
    return rest.rfind(':', 0) == 0 ? root + rest : root + "/" + rest;
}

// Builds each root of a scene file without running a hook, as loading the scene would.
void CheckSceneObjects(engine::World& world, const std::string& file, const engine::Json& objects,
                       std::vector<std::string>& problems)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const engine::Template root{file, file, objects[i]};
        try {
            engine::ValidateTemplate(world, root);
        } catch (const engine::ContentError& e) {
            problems.push_back(AtSceneRoot(e.what(), file, i));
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
        const std::string file = "scenes/" + entry.path().filename().string();
        try {
            const engine::Json body = content.ReadJson(file);
            if (!body.is_object() || !body.contains("objects") || !body["objects"].is_array()) {
                problems.push_back(file + ": expected {\"objects\": [...]}");
                continue;
            }
            CheckSceneObjects(world, file, body["objects"], problems);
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
