#include "engine/scene/Content.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

Content::Content(fs::path root) : m_Root(std::move(root))
{
    const fs::path templates = m_Root / "templates";
    std::error_code ec;
    if (!fs::is_directory(templates, ec)) {
        spdlog::warn("Content: no templates folder in \"{}\"", m_Root.string());
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(templates, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        const auto [it, added] = m_Templates.try_emplace(name, TemplateEntry{entry.path(), nullptr});
        if (!added) {
            throw ContentError("templates \"" + fs::relative(it->second.path, m_Root).string() + "\" and \"" +
                               fs::relative(entry.path(), m_Root).string() + "\" share the name \"" + name + "\"");
        }
    }
}

Json Content::ReadJson(std::string_view relative) const
{
    const fs::path path = m_Root / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(std::string(relative) + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw ContentError(std::string(relative) + ": not valid JSON (" + e.what() + ")");
    }
}

const Template* Content::FindTemplate(std::string_view name) const
{
    const auto it = m_Templates.find(name);
    if (it == m_Templates.end()) {
        return nullptr;
    }
    const TemplateEntry& entry = it->second;
    if (!entry.parsed) {
        const std::string relative = fs::relative(entry.path, m_Root).generic_string();
        auto parsed = std::make_unique<Template>();
        parsed->name = std::string(name);
        parsed->file = relative;
        parsed->root = ReadJson(relative);
        entry.parsed = std::move(parsed);
    }
    return entry.parsed.get();
}

const Template& Content::GetTemplate(std::string_view name) const
{
    const Template* found = FindTemplate(name);
    if (!found) {
        throw ContentError("no template named \"" + std::string(name) + "\" in \"" + m_Root.string() + "/templates\"");
    }
    return *found;
}

std::vector<std::string> Content::TemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_Templates) {
        names.push_back(name);
    }
    return names;
}

const void* Content::FindAsset(const std::string& name, std::string_view typeName, detail::AssetLoader load) const
{
    if (const auto it = m_Assets.find(name); it != m_Assets.end()) {
        if (it->second.typeName != typeName) {
            throw ContentError("config/" + name + ".json: is a " + it->second.typeName + ", not a " +
                               std::string(typeName));
        }
        return it->second.asset.get();
    }
    const std::string file = "config/" + name + ".json";
    const Json body = ReadJson(file);
    LoadContext ctx;
    ctx.file = file;
    ctx.content = this;
    if (!body.is_object() || !body.contains("type") || body["type"] != typeName) {
        ctx.Fail("expected \"type\": \"" + std::string(typeName) + "\"");
    }
    std::shared_ptr<const void> asset = load(body, ctx);
    const void* raw = asset.get();
    m_Assets.emplace(name, AssetEntry{std::string(typeName), std::move(asset)});
    return raw;
}

}  // namespace engine
