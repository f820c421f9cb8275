#include "engine/scene/Content.h"

#include <spdlog/spdlog.h>

#include <algorithm>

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
    // Anything named *.json is indexed, also when it is not a regular file: reading it then
    // reports what it is instead of the template seeming to be missing.
    fs::recursive_directory_iterator it(templates, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string name = entry.path().stem().string();
        const auto [found, added] = m_Templates.try_emplace(name, TemplateEntry{entry.path(), nullptr});
        if (!added) {
            throw ContentError("templates \"" + fs::relative(found->second.path, m_Root).string() + "\" and \"" +
                               fs::relative(entry.path(), m_Root).string() + "\" share the name \"" + name + "\"");
        }
    }
    if (ec) {
        throw ContentError("templates: cannot be listed in \"" + m_Root.string() + "\" (" + ec.message() + ")");
    }
}

Json Content::ReadJson(std::string_view relative) const
{
    const std::string file(relative);
    return ParseContentJson(ReadContentFile(m_Root / relative, file), file);
}

Template ParseTemplate(std::string_view text, std::string_view name)
{
    Template parsed;
    parsed.name = std::string(name);
    parsed.file = std::string(name);
    parsed.root = ParseContentJson(text, parsed.file);
    return parsed;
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
    // Assets may refer to assets; one that leads back to itself would never finish loading.
    if (std::find(m_AssetsLoading.begin(), m_AssetsLoading.end(), name) != m_AssetsLoading.end()) {
        std::string loop;
        for (const std::string& loading : m_AssetsLoading) {
            loop += Excerpt(loading) + " -> ";
        }
        throw ContentError(file + ": configuration assets refer to each other in a loop: " + loop + Excerpt(name));
    }
    const Json body = ReadJson(file);
    LoadContext ctx;
    ctx.file = file;
    ctx.content = this;
    if (!body.is_object() || !body.contains("type") || body["type"] != typeName) {
        ctx.Fail("expected \"type\": \"" + std::string(typeName) + "\"");
    }
    m_AssetsLoading.push_back(name);
    std::shared_ptr<const void> asset;
    try {
        asset = load(body, ctx);
    } catch (...) {
        m_AssetsLoading.pop_back();
        throw;
    }
    m_AssetsLoading.pop_back();
    const void* raw = asset.get();
    m_Assets.emplace(name, AssetEntry{std::string(typeName), std::move(asset)});
    return raw;
}

}  // namespace engine
