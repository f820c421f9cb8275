// Scene files and scene handles. A scene file is scenes/<Name>.json below the content root:
//
//   { "name": "Bonus", "comment": "...", "objects": [ <scene-object node>, ... ] }
//
// (nodes as in Instantiate.h). Loading builds a new scene of that name beside the loaded
// ones; loads and unloads can also run over frames, as the game's scene controller uses them.
#pragma once

#include "engine/scene/Content.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class World;

class SceneLoader {
public:
    // A scene that may have been unloaded since: it resolves to the scene only while the
    // world still holds it, and is never dereferenced otherwise.
    class Handle {
    public:
        Handle() = default;
        explicit Handle(Scene& scene);

        // The scene while the world holds it (loaded or on its way out), else nullptr.
        [[nodiscard]] Scene* Get() const;
        // Whether the scene exists and no unload was asked for.
        [[nodiscard]] bool IsLoaded() const;
        // The scene's name as it was when the handle was made.
        [[nodiscard]] const std::string& Name() const { return m_Name; }
        // Whether both handles name the same scene (two empty handles are the same).
        friend bool operator==(const Handle& a, const Handle& b)
        {
            return a.m_World == b.m_World && a.m_Address == b.m_Address;
        }

    private:
        World* m_World = nullptr;
        std::uintptr_t m_Address = 0;  // identity only, compared against the world's scenes
        std::string m_Name;
    };

    // A load or unload running over frames.
    struct Operation {
        // True once the load has built its scene, or the unloaded scene is gone.
        bool Done = false;
        // The loaded scene (or the one being unloaded).
        Handle Target;
        // Why a load failed (its scene is then unloaded again); empty when it did not.
        std::string Error;
    };

    SceneLoader() = delete;

    // "scenes/<name>.json".
    [[nodiscard]] static std::string FileOf(std::string_view name);
    // Whether the content holds a scene file of that name.
    [[nodiscard]] static bool Exists(const Content& content, std::string_view name);
    // Reads and checks a scene file; throws a ContentError naming it when it is missing,
    // unreadable or not a scene.
    [[nodiscard]] static Json Read(const Content& content, std::string_view name);

    // Builds the scene `name` from `file` (as Read gives it) at once, beside the loaded
    // scenes; the active scene stays as it was. Bad content throws a ContentError and leaves
    // no scene behind.
    static Scene& Load(World& world, std::string_view name, const Json& file);
    // As Load, but the scene is built during the next frame's tasks.
    [[nodiscard]] static std::shared_ptr<Operation> LoadAsync(World& world, std::string name, Json file);
    // Asks the world to unload `scene`; done once the world has removed it (after the end of
    // the frame). The persistent scene is never unloaded: the operation is done at once.
    [[nodiscard]] static std::shared_ptr<Operation> UnloadAsync(World& world, Scene& scene);
};

}  // namespace engine
