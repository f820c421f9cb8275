/*
 * Finds JSON files below a root folder by bare name and parses each on first use. The constructor
 * lists the templates, while other folders are listed when first asked for; both listings are
 * kept, so files added later are not seen. Find methods return null for an unknown name where the
 * matching Get methods throw ContentError. Typed files and config assets go one step further: a
 * loader turns the JSON into a record, which is cached with its type name. The caches are filled
 * from const methods, without any locking.
 */
#include "engine/scene/Content.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Every <folder>/**/<Name>.json below `root` by name, or nothing when there is no such folder.
// Anything named *.json is listed, also when it is not a regular file: reading it then reports
// what it is instead of the file seeming to be missing.
std::map<std::string, fs::path> ListJsonFiles(const fs::path& root, std::string_view folder, bool& exists)
{
    const fs::path top = root / folder;
    std::error_code ec;
    std::map<std::string, fs::path> files;
    exists = fs::is_directory(top, ec);
    if (!exists) {
        return files;
    }
    fs::recursive_directory_iterator it(top, ec);
    // The error_code forms do not throw on a file system error; they set ec, which ends the loop
    // and is reported below it.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".json") {
            continue;
        }
        // The subfolder is not part of the name: templates/blocks/Wall.json is found as "Wall", so
        // a second Wall.json anywhere below templates is an error.
        const std::string name = path.stem().string();
        const auto [found, added] = files.try_emplace(name, path);
        if (!added) {
            throw ContentError(std::string(folder) + " \"" + fs::relative(found->second, root).string() + "\" and \"" +
                               fs::relative(path, root).string() + "\" share the name \"" + name + "\"");
        }
    }
    // Without this check a listing cut short by an error would pass for a complete one.
    if (ec) {
        throw ContentError(std::string(folder) + ": cannot be listed in \"" + root.string() + "\" (" + ec.message() +
                           ")");
    }
    return files;
}

}  // namespace

Content::Content(fs::path root) : m_Root(std::move(root))
{
    bool exists = false;
    for (auto& [name, path] : ListJsonFiles(m_Root, "templates", exists)) {
        // The null marks a template not parsed yet, so broken JSON in it shows up at the first
        // FindTemplate, not here.
        m_Templates.emplace(name, TemplateEntry{std::move(path), nullptr});
    }
    // A missing folder only warns, and the content then simply has no templates.
    if (!exists) {
        spdlog::warn("Content: no templates folder in \"{}\"", m_Root.string());
    }
}

// Lists a folder once and keeps the result. A folder that does not exist is kept as an empty
// index, so lookups in it find nothing rather than fail.
const Content::FolderIndex& Content::IndexOf(std::string_view folder) const
{
    if (const auto it = m_Folders.find(folder); it != m_Folders.end()) {
        return it->second;
    }
    bool exists = false;
    FolderIndex index;
    for (auto& [name, path] : ListJsonFiles(m_Root, folder, exists)) {
        index.emplace(name, FileEntry{std::move(path), nullptr});
    }
    return m_Folders.emplace(std::string(folder), std::move(index)).first->second;
}

const ContentFile* Content::FindFile(std::string_view folder, std::string_view name) const
{
    const FolderIndex& index = IndexOf(folder);
    const auto it = index.find(name);
    if (it == index.end()) {
        return nullptr;
    }
    const FileEntry& entry = it->second;
    if (!entry.parsed) {
        const std::string relative = fs::relative(entry.path, m_Root).generic_string();
        auto parsed = std::make_unique<ContentFile>();
        parsed->name = std::string(name);
        parsed->file = relative;
        parsed->root = ReadJson(relative);
        // Stored only once it is complete: if reading throws, parsed stays null and the next call
        // reads the file again.
        entry.parsed = std::move(parsed);
    }
    return entry.parsed.get();
}

const ContentFile& Content::GetFile(std::string_view folder, std::string_view name) const
{
    const ContentFile* found = FindFile(folder, name);
    if (!found) {
        throw ContentError("no file named \"" + Excerpt(name) + "\" in \"" + (m_Root / folder).string() + "\"");
    }
    return *found;
}

std::vector<std::string> Content::FileNames(std::string_view folder) const
{
    std::vector<std::string> names;
    // Uses the index alone, so a file is named here even if its JSON would not parse.
    for (const auto& [name, entry] : IndexOf(folder)) {
        names.push_back(name);
    }
    return names;
}

// Returns the record as an untyped pointer, so typeName is what guards the caller's cast: it is
// compared with the cached type name on a repeat call and with the file's own "type" on the first.
// The loader runs only when the record is not cached.
const void* Content::FindTypedFile(std::string_view folder, std::string_view name, std::string_view typeName,
                                   detail::AssetLoader load) const
{
    const std::string key = std::string(folder) + "/" + std::string(name);
    if (const auto it = m_TypedFiles.find(key); it != m_TypedFiles.end()) {
        if (it->second.typeName != typeName) {
            throw ContentError(GetFile(folder, name).file + ": is read as a " + it->second.typeName + ", not a " +
                               std::string(typeName));
        }
        return it->second.asset.get();
    }
    const ContentFile& file = GetFile(folder, name);
    LoadContext ctx;
    ctx.file = file.file;
    ctx.content = this;
    // The order matters: "type" is looked up only once the root is known to be an object that has
    // it.
    if (!file.root.is_object() || !file.root.contains("type") || file.root["type"] != typeName) {
        ctx.Fail("expected \"type\": \"" + std::string(typeName) + "\"");
    }
    std::shared_ptr<const void> record = load(file.root, ctx);
    // Taken before the move below empties record; the cache then owns the object, and the address
    // stays the same.
    const void* raw = record.get();
    m_TypedFiles.emplace(key, AssetEntry{std::string(typeName), std::move(record)});
    return raw;
}

Json Content::ReadJson(std::string_view relative) const
{
    const std::string file(relative);
    return ParseContentJson(ReadContentFile(m_Root / relative, file), file);
}

// Parses text that comes from no file, so the name also stands in as the file name. The result
// belongs to the caller and is not added to any Content.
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
        // As in FindFile, a failed read leaves the entry unparsed, to be tried again on the next
        // call.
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

// Loads config/<name>.json once. The loader gets this Content through ctx and may call back here
// for other assets, so m_AssetsLoading works as a stack of the names still being loaded.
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
        // With A referring to B and B back to A, the stack holds A and B when A is asked for
        // again, and the message reads "A -> B -> A".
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
    // Pushed after the file is read and its type checked, so an exception from those steps leaves
    // nothing to undo.
    m_AssetsLoading.push_back(name);
    std::shared_ptr<const void> asset;
    try {
        asset = load(body, ctx);
    } catch (...) {
        // A name left on the stack would make the next attempt at this asset look like a loop.
        // Nested loads pop their own names first, so the last one is this asset's.
        m_AssetsLoading.pop_back();
        throw;
    }
    m_AssetsLoading.pop_back();
    const void* raw = asset.get();
    // Cached only after loading succeeds, so an asset still in progress is not found in m_Assets
    // and reaches the loop check instead.
    m_Assets.emplace(name, AssetEntry{std::string(typeName), std::move(asset)});
    return raw;
}

}  // namespace engine
