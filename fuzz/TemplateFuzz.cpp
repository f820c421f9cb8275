// Fuzzes the template and scene loader. The bytes are written as a template's file and as a
// scene file into a scratch content folder that also holds copies of the game's own
// templates (so {"template": ...} places real ones, or the fuzzed one inside itself). Whatever
// parses is built into a fresh world, with its creation hooks, and the world is torn down.
// Bad content may only raise a ContentError, and must leave no object behind; any other
// exception, crash, leak or undefined behaviour is a finding.
#include "engine/EngineSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/core/GameTypes.h"

#include <spdlog/spdlog.h>  // Required for: silencing the loader's log lines

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>  // Required for: getpid(), so parallel fuzzing jobs get their own folder

namespace {

namespace fs = std::filesystem;

constexpr const char* k_FuzzedName = "Fuzzed";

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "TemplateFuzz: %s\n", what);
        std::abort();
    }
}

// The scratch content folder: templates/ holds a copy of the game's templates plus the
// fuzzed one, scenes/ the fuzzed scene; the other asset folders (tables, settings) link to
// the real ones so that components reading them on creation find them.
class ScratchContent {
public:
    ScratchContent()
    {
        const fs::path assets = TG_SOURCE_ASSETS;
        m_Root = fs::temp_directory_path() / ("tallowgate-templatefuzz-" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "scenes");
        fs::copy(assets / "templates", m_Root / "templates", fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(assets)) {
            const std::string name = entry.path().filename().string();
            if (name != "templates" && name != "scenes") {
                fs::create_directory_symlink(entry.path(), m_Root / name);
            }
        }
    }
    ~ScratchContent()
    {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    // Writes `text` as templates/Fuzzed.json and scenes/Fuzzed.json.
    void Write(std::string_view text) const
    {
        for (const fs::path& file : {m_Root / "templates" / "Fuzzed.json", m_Root / "scenes" / "Fuzzed.json"}) {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            Require(static_cast<bool>(out), "cannot write the scratch content folder");
        }
    }

    [[nodiscard]] const fs::path& Root() const { return m_Root; }

private:
    fs::path m_Root;
};

ScratchContent& Scratch()
{
    static ScratchContent s_Scratch;
    return s_Scratch;
}

// The bytes as a template, built into the world with its creation hooks.
void InstantiateTemplate(engine::World& world, const engine::Content& content)
{
    const std::size_t before = engine::Object::LiveCount();
    try {
        const engine::Template* tpl = content.FindTemplate(k_FuzzedName);
        Require(tpl != nullptr, "the fuzzed template is not indexed");
        (void)engine::Instantiate(world, *tpl);
    } catch (const engine::ContentError&) {
        Require(engine::Object::LiveCount() == before, "a template that failed to build left objects behind");
    }
}

// The bytes as a scene file, loaded into a scene of its own next to the world's first one.
void LoadScene(engine::World& world, const engine::Content& content)
{
    const std::size_t before = engine::Object::LiveCount();
    engine::Scene& scene = world.CreateScene(k_FuzzedName);
    try {
        engine::LoadSceneFile(world, content, k_FuzzedName, scene);
    } catch (const engine::ContentError&) {
        Require(engine::Object::LiveCount() == before, "a scene file that failed to load left objects behind");
        Require(scene.Roots().empty(), "a scene file that failed to load left roots in its scene");
    }
    Require(&world.ActiveScene() != &scene, "loading a scene file left it the active scene");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_Ready = [] {
        spdlog::set_level(spdlog::level::off);  // every rejected input logs; the lines still format
        engine::UseEngineSystems();  // the renderers, colliders and UI types templates name
        Tallowgate::RegisterGameTypes();
        (void)Scratch();
        return true;
    }();
    (void)s_Ready;
    Scratch().Write(std::string_view(reinterpret_cast<const char*>(data), size));
    // A fresh index each time: the content caches what it parsed, and the file just changed.
    const auto content = std::make_shared<engine::Content>(Scratch().Root());
    const std::size_t before = engine::Object::LiveCount();
    {
        // One world for both: a world is costly to make (its collision pools), and a scene
        // loaded next to live objects is how the game loads them too.
        engine::World world;
        world.SetContent(content);
        InstantiateTemplate(world, *content);
        LoadScene(world, *content);
    }
    Require(engine::Object::LiveCount() == before, "a torn-down world left objects behind");
    return 0;
}
