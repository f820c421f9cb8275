#include "game/core/ContentCheck.h"

#include "engine/core/Image.h"
#include "engine/core/SpriteLibrary.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentJson.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/audio/SoundSettings.h"
#include "game/core/Constant.h"
#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/core/PoolManager.h"
#include "game/data/CratesConfig.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataCheck.h"
#include "game/data/GunsConfig.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/level/LevelDefinition.h"
#include "game/level/Spawnable.h"
#include "game/level/StoredDataError.h"
#include "game/runner/PlayerGun.h"
#include "game/workshop/AttachmentConfig.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/SlotImageConfig.h"
#include "game/workshop/TemplateConfig.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

namespace Tallowgate {

namespace fs = std::filesystem;

namespace {

// The table check also names a configuration asset or the template index that did not
// load; the walks below list those failures themselves, once.
bool IsLoadFailureListedElsewhere(const CsvProblem& problem)
{
    return problem.Line == 0 && problem.Column.empty() &&
           (problem.File == "templates" || problem.File.rfind("config/", 0) == 0);
}

// ---------------------------------------------------------------------------------------
// Templates and scene files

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

// ---------------------------------------------------------------------------------------
// Configuration assets

// A configuration asset the code loads by name: config/<Name>.json of type TypeName.
struct NamedAsset {
    std::string_view Name;
    std::string_view TypeName;
    std::string_view Use;  // what the game takes from it, for the "missing" line
    void (*Load)(const engine::Content& content, std::string_view name);
};

template <typename T>
void LoadAs(const engine::Content& content, std::string_view name)
{
    (void)content.GetAsset<T>(name);
}

// Every configuration asset the code loads by name; their types are every type a config/
// file may have (the save settings are no such asset and are checked on their own).
constexpr NamedAsset k_NamedAssets[] = {
    {engine::RenderEnvironment::k_AssetName, engine::RenderEnvironment::k_TypeName, "the light and sky of every scene",
     &LoadAs<engine::RenderEnvironment>},
    {Constant::Asset::GunsConfig, GunsConfig::k_TypeName, "the guns' templates, previews and icons",
     &LoadAs<GunsConfig>},
    {Constant::Asset::CratesConfig, CratesConfig::k_TypeName, "the crates' templates and sprites",
     &LoadAs<CratesConfig>},
};

// Configuration types that may be written under any name (each slot kind has its own models).
struct FreeAssetType {
    std::string_view TypeName;
    void (*Load)(const engine::Content& content, std::string_view name);
};
constexpr FreeAssetType k_FreeAssetTypes[] = {
    {AttachmentConfig::k_TypeName, &LoadAs<AttachmentConfig>},
    {SlotImageConfig::k_TypeName, &LoadAs<SlotImageConfig>},
    {TemplateConfig::k_TypeName, &LoadAs<TemplateConfig>},
};

const FreeAssetType* FindFreeAssetType(const engine::Json& type)
{
    for (const FreeAssetType& asset : k_FreeAssetTypes) {
        if (type.is_string() && asset.TypeName == type.get<std::string>()) {
            return &asset;
        }
    }
    return nullptr;
}

std::string ConfigFile(std::string_view name)
{
    return "config/" + std::string(name) + ".json";
}

const NamedAsset* FindAssetNamed(std::string_view name)
{
    for (const NamedAsset& asset : k_NamedAssets) {
        if (asset.Name == name) {
            return &asset;
        }
    }
    return nullptr;
}

const NamedAsset* FindAssetTyped(std::string_view typeName)
{
    for (const NamedAsset& asset : k_NamedAssets) {
        if (asset.TypeName == typeName) {
            return &asset;
        }
    }
    return nullptr;
}



std::string KnownAssetTypes()
{
    std::string names;
    for (const NamedAsset& asset : k_NamedAssets) {
        names += (names.empty() ? "" : ", ") + std::string(asset.TypeName);
    }
    return names;
}

// One config/ file with a "type": a file of a name the code loads is read as that asset's
// type (a wrong "type" is refused by the loader); any other is read as the type it gives.
void CheckConfigFile(const engine::Content& content, const std::string& name, std::vector<std::string>& problems)
{
    const std::string file = ConfigFile(name);
    try {
        const engine::Json body = content.ReadJson(file);
        if (!body.is_object() || !body.contains("type")) {
            return;
        }
        const NamedAsset* asset = FindAssetNamed(name);
        if (asset == nullptr && body["type"].is_string()) {
            asset = FindAssetTyped(body["type"].get<std::string>());
        }
        if (const FreeAssetType* free = asset == nullptr ? FindFreeAssetType(body["type"]) : nullptr) {
            free->Load(content, name);
            return;
        }
        if (asset == nullptr) {
            problems.push_back(file + ": /type: expected one of the configuration types " + KnownAssetTypes() +
                               ", found " + engine::ExcerptJson(body["type"]));
            return;
        }
        asset->Load(content, name);
    } catch (const engine::ContentError& e) {
        problems.emplace_back(e.what());
    }
}

void CheckConfigAssets(const engine::Content& content, std::vector<std::string>& problems)
{
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(content.Resolve("config"), ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (ConfigFile(name) != SaveManager::k_SettingsFile) {  // the settings have a check of their own
            CheckConfigFile(content, name, problems);
        }
    }
    for (const NamedAsset& asset : k_NamedAssets) {
        if (std::find(names.begin(), names.end(), asset.Name) == names.end()) {
            problems.push_back(ConfigFile(asset.Name) + ": missing (the game loads " + std::string(asset.Use) +
                               " from it)");
        }
    }
}

// ---------------------------------------------------------------------------------------
// Components the code relies on finding in the content

// A component of some type written in a template: its file, JSON path and body.
struct PlacedComponent {
    std::string File;
    std::string Path;
    const engine::Json* Body = nullptr;
};

void CollectComponents(const engine::Json& node, const std::string& typeName, const std::string& file,
                       const std::string& path, std::vector<PlacedComponent>& found)
{
    if (!node.is_object()) {
        return;
    }
    if (const auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const engine::Json& component = (*components)[i];
            if (component.is_object() && component.value("type", std::string()) == typeName) {
                found.push_back({file, path + "/components/" + std::to_string(i), &component});
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            CollectComponents((*children)[i], typeName, file, path + "/children/" + std::to_string(i), found);
        }
    }
}

// Every component of type T written in any template (templates placed inside others are
// found in their own files).
template <typename T>
std::vector<PlacedComponent> ComponentsOf(const engine::Content& content)
{
    std::vector<PlacedComponent> found;
    const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Instance().Find(typeid(T));
    if (entry == nullptr) {
        return found;
    }
    for (const std::string& name : content.TemplateNames()) {
        try {
            const engine::Template& tpl = content.GetTemplate(name);
            CollectComponents(tpl.root, entry->name, tpl.file, "", found);
        } catch (const engine::ContentError&) {
            // an unreadable template is listed by the template walk
        }
    }
    return found;
}

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// Every pool group the code draws from must be a pool of the pool manager's template.
void CheckPoolGroups(const engine::Content& content, std::vector<std::string>& problems)
{
    const std::vector<PlacedComponent> managers = ComponentsOf<PoolManager>(content);
    if (managers.empty()) {
        problems.emplace_back("templates: no template holds a PoolManager (the game draws money and bullets from "
                              "its pools)");
    }
    for (const PlacedComponent& manager : managers) {
        const engine::Json groups = manager.Body->value("m_EntityGroups", engine::Json::array());
        const std::string where = manager.File + ": " + manager.Path + "/m_EntityGroups";
        for (std::string_view name : Constant::Pool::All) {
            const auto group = std::find_if(groups.begin(), groups.end(), [&](const engine::Json& g) {
                return g.is_object() && g.value("Name", std::string()) == name;
            });
            if (group == groups.end()) {
                problems.push_back(where + ": expected a pool named " + Quoted(name) +
                                   " (the game draws objects from it by that name)");
            } else if (!group->contains("Template") || (*group)["Template"].is_null()) {
                problems.push_back(where + "/" + std::to_string(group - groups.begin()) + ": the pool " +
                                   Quoted(name) + " has no Template to make its objects from");
            }
        }
    }
}

// The data manager builds guns and crates from the configuration assets its template names.
void CheckDataManagerAssets(const engine::Content& content, std::vector<std::string>& problems)
{
    const std::vector<PlacedComponent> managers = ComponentsOf<DataManager>(content);
    if (managers.empty()) {
        problems.emplace_back("templates: no template holds a DataManager (the game reads its tables and builds "
                              "guns and crates through it)");
    }
    const std::pair<std::string_view, std::string_view> fields[] = {
        {DataManager::k_GunsConfigField, Constant::Asset::GunsConfig},
        {DataManager::k_CratesConfigField, Constant::Asset::CratesConfig},
    };
    for (const PlacedComponent& manager : managers) {
        for (const auto& [field, asset] : fields) {
            const engine::Json expected = {{"asset", std::string(asset)}};
            const auto value = manager.Body->find(std::string(field));
            if (value == manager.Body->end() || *value != expected) {
                problems.push_back(manager.File + ": " + manager.Path + "/" + std::string(field) + ": expected " +
                                   expected.dump() + ", found " +
                                   (value == manager.Body->end() ? std::string("nothing") : engine::ExcerptJson(*value)));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Guns and their slots

// Whether the template's root carries a component of type `typeName`.
bool RootHas(const engine::Template& tpl, std::string_view typeName)
{
    const auto components = tpl.root.find("components");
    if (components == tpl.root.end() || !components->is_array()) {
        return false;
    }
    return std::any_of(components->begin(), components->end(), [&](const engine::Json& component) {
        return component.is_object() && component.value("type", std::string()) == typeName;
    });
}

// Every gun is built as the workshop builds it, and its slots, models and badges are checked
// against their configuration.
void CheckGunSlots(engine::World& world, std::vector<std::string>& problems)
{
    const engine::Content& content = world.GetContent();
    for (const std::string& name : content.TemplateNames()) {
        engine::SceneObject* gun = nullptr;
        try {
            const engine::Template& tpl = content.GetTemplate(name);
            if (!RootHas(tpl, "PlayerGun")) {
                continue;
            }
            gun = &engine::Instantiate(world, tpl);
            if (const GunBuilder* builder = gun->GetComponent<GunBuilder>()) {
                std::vector<std::string> found = builder->ContentProblems(tpl.file);
                problems.insert(problems.end(), found.begin(), found.end());
            } else {
                problems.push_back(tpl.file + ": the gun has no GunBuilder (no slots to fit crates into)");
            }
        } catch (const engine::ContentError&) {
            // the template's own problem is listed with the templates
        }
        if (gun != nullptr) {
            world.Destroy(*gun);
        }
    }
    world.Tick(0.0f);
}

// ---------------------------------------------------------------------------------------
// Levels

// Every {"template": name} below `node` that names no template, in file order.
void CollectUnknownTemplates(const engine::Content& content, const engine::Json& node, const std::string& where,
                             const std::string& path, std::vector<std::string>& problems)
{
    if (node.is_object()) {
        if (const auto name = node.find("template"); name != node.end() && name->is_string()) {
            bool known = true;
            try {
                known = content.FindTemplate(name->get<std::string>()) != nullptr;
            } catch (const engine::ContentError&) {
                // it exists but does not read: the template walk lists it
            }
            if (!known) {
                problems.push_back(where + ": " + engine::ExcerptPath(path) + ": unknown template \"" +
                                   engine::Excerpt(name->get<std::string>()) + "\"");
            }
        }
        for (const auto& [key, value] : node.items()) {
            CollectUnknownTemplates(content, value, where, path + "/" + key, problems);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) {
            CollectUnknownTemplates(content, node[i], where, path + "/" + std::to_string(i), problems);
        }
    }
}

// Each level is read as the level loader reads it; every template it names is listed when
// missing, not only the first one the loader stops at.
// Each placed object built on its own with its stored values, as the level loader builds it:
// a value that does not read is named with level, object and key (the loader would log it and
// keep the template's value, so the level plays differently from how it was written).
void CheckStoredValues(engine::World& world, const LevelDefinition& level, const std::string& file,
                       std::vector<std::string>& problems)
{
    for (std::size_t i = 0; i < level.Spawnables.size(); ++i) {
        const SpawnableObject& record = level.Spawnables[i];
        if (!record.SpawnableTemplate) {
            continue;
        }
        engine::SceneObject* instance = nullptr;
        try {
            instance = &engine::Instantiate(world, *record.SpawnableTemplate);
        } catch (const engine::ContentError&) {
            continue;  // the template's own problem is listed with the templates
        }
        if (Spawnable* spawnable = instance->GetComponent<Spawnable>()) {
            try {
                spawnable->SetStoredDatas(std::vector<SpawnableObjectData>(record.Datas));
            } catch (const StoredDataError& e) {
                problems.push_back(file + ": /Spawnables/" + std::to_string(i) + " (\"" +
                                   record.SpawnableTemplate->name + "\"): stored value " + e.Key() + " = \"" +
                                   e.Value() + "\" does not read: " + e.what());
            }
        }
        world.Destroy(*instance);
    }
    world.Tick(0.0f);  // frees what was built before the next level
}

void CheckLevels(engine::World& world, std::vector<std::string>& problems)
{
    const engine::Content& content = world.GetContent();
    std::vector<std::string> names;
    try {
        names = content.LevelNames();
    } catch (const engine::ContentError& e) {
        problems.emplace_back(e.what());
        return;
    }
    for (const std::string& name : names) {
        try {
            const engine::ContentFile& level = content.GetLevel(name);
            std::vector<std::string> unknown;
            CollectUnknownTemplates(content, level.root, level.file, "", unknown);
            problems.insert(problems.end(), unknown.begin(), unknown.end());
            try {
                const auto definition = LevelDefinition::FromJson(level.root, &content, level.file);
                CheckStoredValues(world, *definition, level.file, problems);
            } catch (const engine::ContentError& e) {
                if (std::find(unknown.begin(), unknown.end(), e.what()) == unknown.end()) {
                    problems.emplace_back(e.what());
                }
            }
        } catch (const engine::ContentError& e) {
            problems.emplace_back(e.what());
        }
    }
}

// ---------------------------------------------------------------------------------------
// Settings and images

void CheckSettings(const engine::Content& content, std::vector<std::string>& problems)
{
    const std::string file(SaveManager::k_SettingsFile);
    if (std::string problem = SaveSettings::CheckFile(content.Resolve(file), file); !problem.empty()) {
        problems.push_back(std::move(problem) + " (play would neither read nor write saves)");
        return;
    }
    (void)SoundSettings::FromFile(content.Resolve(file), file, problems);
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

// A broken template placed by a scene and by another template is met once per place, with the
// same words each time: each problem is listed once, where it was first met.
std::vector<std::string> WithoutRepeats(std::vector<std::string> problems)
{
    std::unordered_set<std::string> seen;
    std::erase_if(problems, [&seen](const std::string& problem) { return !seen.insert(problem).second; });
    return problems;
}

}  // namespace

std::vector<std::string> CheckContent(const fs::path& assets)
{
    RegisterGameTypes();
    std::vector<std::string> problems;
    for (const CsvProblem& p : GameDataCheck::CheckFolder(assets)) {
        if (!IsLoadFailureListedElsewhere(p)) {
            problems.push_back(p.ToString());
        }
    }
    engine::World world;  // a scratch world: templates are built there but never switched on
    try {
        world.SetContent(std::make_shared<engine::Content>(assets));
    } catch (const engine::ContentError& e) {
        problems.emplace_back(e.what());
        return problems;
    }
    const engine::Content& content = world.GetContent();
    // The sprites the game loads, so that what the templates and levels name is found as in play
    // (a sprite that is truly missing is still named, by the configuration checks and the log).
    GameSession::LoadSprites(content, world.Services().Get<engine::SpriteLibrary>());
    CheckTemplates(world, problems);
    CheckSceneFiles(world, problems);
    CheckConfigAssets(content, problems);
    CheckPoolGroups(content, problems);
    CheckDataManagerAssets(content, problems);
    CheckLevels(world, problems);
    CheckGunSlots(world, problems);
    CheckSettings(content, problems);
    CheckImages(content, problems);
    return WithoutRepeats(std::move(problems));
}

}  // namespace Tallowgate
