// The content folder (assets/): templates found by name under templates/, configuration
// assets under config/, level definitions by name under levels/, other files by relative
// path. Templates, assets and levels are parsed once and cached.
#pragma once

#include "engine/scene/FieldList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One parsed template file: a scene-object node (see Instantiate.h).
struct Template {
    std::string name;
    std::string file;  // relative to the content root, for messages
    Json root;
};

// One parsed file found by name in a folder of the content (a level definition).
struct ContentFile {
    std::string name;
    std::string file;  // relative to the content root, for messages
    Json root;
};

// The folder below the content root that holds the level definitions.
inline constexpr std::string_view k_LevelsFolder = "levels";

// A template parsed from `text` instead of a file; `name` stands for the file in messages.
// Throws a ContentError on any fault, as reading a template file does (tools and fuzzing
// drive the loader this way).
[[nodiscard]] Template ParseTemplate(std::string_view text, std::string_view name);

class Content {
public:
    // Indexes every templates/**/<Name>.json below `root`. Two templates with one name are an
    // error naming both files.
    explicit Content(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& Root() const { return m_Root; }
    // A path below the content root ("levels/Level01.json").
    [[nodiscard]] std::filesystem::path Resolve(std::string_view relative) const { return m_Root / relative; }

    // The template of that name, parsed on first use; nullptr when there is none. A file that
    // cannot be read or is not valid JSON throws a ContentError naming it.
    [[nodiscard]] const Template* FindTemplate(std::string_view name) const;
    // As FindTemplate, but a missing template throws a ContentError.
    [[nodiscard]] const Template& GetTemplate(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> TemplateNames() const;

    // The configuration asset config/<name>.json of type T (its "type" member must be
    // T::k_TypeName), loaded once. Throws a ContentError when missing or malformed.
    template <typename T>
    [[nodiscard]] const T& GetAsset(std::string_view name) const;

    // The file <folder>/**/<name>.json (FindFile("levels", "Level01")), parsed on first use;
    // nullptr when there is none. Two files of one name below the folder, or a file that cannot
    // be read or is not valid JSON, throw a ContentError naming them.
    [[nodiscard]] const ContentFile* FindFile(std::string_view folder, std::string_view name) const;
    // As FindFile, but a missing file throws a ContentError naming the folder.
    [[nodiscard]] const ContentFile& GetFile(std::string_view folder, std::string_view name) const;
    // The names of the *.json files below <folder>, sorted; none when there is no such folder.
    [[nodiscard]] std::vector<std::string> FileNames(std::string_view folder) const;

    // The level definition levels/**/<name>.json as parsed JSON.
    [[nodiscard]] const ContentFile& GetLevel(std::string_view name) const { return GetFile(k_LevelsFolder, name); }
    // The level definition of that name read into a T through its field list (its "type"
    // member must be T::k_TypeName), loaded once. Throws a ContentError when missing or malformed.
    template <typename T>
    [[nodiscard]] const T& GetLevel(std::string_view name) const;
    // The names of every level definition, sorted (for the content check).
    [[nodiscard]] std::vector<std::string> LevelNames() const { return FileNames(k_LevelsFolder); }

    // Reads a JSON file below the root (see ContentJson.h); throws a ContentError naming it
    // when it is not a readable regular file or not valid JSON.
    [[nodiscard]] Json ReadJson(std::string_view relative) const;

    // For AssetRef: the cached asset or a new one made by `load` from config/<name>.json.
    [[nodiscard]] const void* FindAsset(const std::string& name, std::string_view typeName,
                                        detail::AssetLoader load) const;

    // For GetLevel<T>: the cached record or a new one made by `load` from the named file.
    [[nodiscard]] const void* FindTypedFile(std::string_view folder, std::string_view name, std::string_view typeName,
                                            detail::AssetLoader load) const;

private:
    struct FileEntry {
        std::filesystem::path path;
        mutable std::unique_ptr<ContentFile> parsed;
    };
    using FolderIndex = std::map<std::string, FileEntry, std::less<>>;
    struct TemplateEntry {
        std::filesystem::path path;
        mutable std::unique_ptr<Template> parsed;
    };
    struct AssetEntry {
        std::string typeName;
        std::shared_ptr<const void> asset;
    };

    std::filesystem::path m_Root;
    std::map<std::string, TemplateEntry, std::less<>> m_Templates;
    mutable std::map<std::string, AssetEntry, std::less<>> m_Assets;
    mutable std::vector<std::string> m_AssetsLoading;  // the assets being loaded, outermost first
    mutable std::map<std::string, FolderIndex, std::less<>> m_Folders;  // indexed on first use
    mutable std::map<std::string, AssetEntry, std::less<>> m_TypedFiles;  // by "folder/name"

    [[nodiscard]] const FolderIndex& IndexOf(std::string_view folder) const;
};

template <typename T>
const T& Content::GetAsset(std::string_view name) const
{
    return *static_cast<const T*>(FindAsset(std::string(name), T::k_TypeName, &detail::LoadAsset<T>));
}

template <typename T>
const T& Content::GetLevel(std::string_view name) const
{
    return *static_cast<const T*>(FindTypedFile(k_LevelsFolder, name, T::k_TypeName, &detail::LoadAsset<T>));
}

}  // namespace engine
