// Finding the heaviest shipped level, the strong run's copy of the content, and booting the
// level-test scene on it with the harness started.
#include "support/HeaviestLevelPlay.h"

#include "game/data/DataManager.h"
#include "game/data/SaveManager.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelRef.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>  // Required for: getpid
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

struct Heaviest {
    const support::ShippedLevel* Level = nullptr;
    std::size_t Objects = 0;
    float Length = 0.0f;
};

// The shipped level with the most placed objects (the longer one of a tie) among those that end
// in a bonus zone (the heaviest part of a run: a level that ends at its prize has none), as the
// loader's level lists read them; no level when a list lacks one of the table's levels.
std::optional<Heaviest> FindHeaviest(const Tallowgate::LevelLoader& loader)
{
    std::optional<Heaviest> heaviest;
    for (const support::ShippedLevel& level : support::ShippedLevels()) {
        const std::vector<Tallowgate::LevelRef>& list = level.Special ? loader.SpecialLevels() : loader.AllLevels();
        const auto at = static_cast<std::size_t>(level.Number - 1);
        if (at >= list.size() || !list[at] || list[at].Name != level.Name) {
            spdlog::error("HeaviestLevel: {} is not number {} of the loader's {} levels", level.Name, level.Number,
                          level.Special ? "special" : "regular");
            return std::nullopt;
        }
        const Tallowgate::LevelDefinition& definition = *list[at].Definition;
        if (definition.BonusRows <= 0) {
            continue;
        }
        const std::size_t objects = definition.Spawnables.size();
        if (!heaviest || objects > heaviest->Objects ||
            (objects == heaviest->Objects && definition.LevelLength > heaviest->Length)) {
            heaviest = Heaviest{&level, objects, definition.LevelLength};
        }
    }
    return heaviest;
}

// The shipped content copied into `scratch` with the level's magazine size changed; empty
// (logged) when it cannot be made.
fs::path StrongContent(const fs::path& scratch, const std::string& levelName, int magazineSize)
{
    const fs::path root = scratch / "assets";
    std::error_code ec;
    fs::copy(Tallowgate::GameSession::DefaultAssetsFolder(), root, fs::copy_options::recursive, ec);
    const fs::path file = root / "levels" / (levelName + ".json");
    nlohmann::ordered_json level;
    if (std::ifstream in(file); !ec && in) {
        level = nlohmann::ordered_json::parse(in, nullptr, false);
    }
    if (ec || !level.is_object()) {
        spdlog::error("HeaviestLevel: could not copy the content with {} readable ({})", file.string(),
                      ec ? ec.message() : "not a JSON object");
        return {};
    }
    level["ReloadBulletCount"] = magazineSize;
    std::ofstream(file) << level.dump(2) << '\n';
    return root;
}

// The last gun of the gun table (the strongest), or 0.
int LastGunId()
{
    const Tallowgate::DataManager* data = Tallowgate::DataManager::Instance();
    int last = 0;
    if (data) {
        for (const int id : data->Tables().AllGunIds()) {
            last = std::max(last, id);
        }
    }
    return last;
}

// The name of the heaviest shipped level, read in a session of its own; empty (logged) when the
// level lists cannot be read.
std::string HeaviestLevelName()
{
    const fs::path probe = fs::temp_directory_path() / ("tg-heaviest-probe-" + std::to_string(::getpid()));
    std::string name;
    {
        Tallowgate::GameSession look({Tallowgate::GameSession::DefaultAssetsFolder(), probe, 1, "LevelTest", false});
        const Tallowgate::LevelLoader* loader = look.Boot() ? Tallowgate::LevelLoader::Existing() : nullptr;
        const std::optional<Heaviest> found = loader ? FindHeaviest(*loader) : std::nullopt;
        name = found ? found->Level->Name : "";
    }
    std::error_code ec;
    fs::remove_all(probe, ec);
    return name;
}

}  // namespace

// A folder of its own for the saves (and the strong run's content), removed when done.
class HeaviestLevelPlay::Scratch {
public:
    Scratch() : m_Root(fs::temp_directory_path() / ("tg-heaviest-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    [[nodiscard]] const fs::path& Root() const { return m_Root; }

private:
    fs::path m_Root;
};

HeaviestLevelPlay::HeaviestLevelPlay(const LevelScenario& scenario) : m_Scratch(std::make_unique<Scratch>())
{
    if (!Boot(scenario) && m_Error.empty()) {
        m_Error = "the heaviest level could not be set up (see the log)";
    }
}

// The session goes before its scratch folder.
HeaviestLevelPlay::~HeaviestLevelPlay()
{
    m_Session.reset();
}

bool HeaviestLevelPlay::Boot(const LevelScenario& scenario)
{
    fs::path assets = Tallowgate::GameSession::DefaultAssetsFolder();
    if (scenario.Strong) {
        const std::string name = HeaviestLevelName();
        assets = name.empty() ? fs::path() : StrongContent(m_Scratch->Root(), name, scenario.MagazineSize);
        if (assets.empty()) {
            m_Error = "the strong run's content could not be made (see the log)";
            return false;
        }
    }
    m_Session = std::make_unique<Tallowgate::GameSession>(
        Tallowgate::SessionOptions{assets, m_Scratch->Root() / "saves", 1, "LevelTest", false});
    if (!m_Session->Boot()) {
        m_Error = "the level-test scene did not boot (see the log)";
        return false;
    }
    Tallowgate::LevelLoader* loader = Tallowgate::LevelLoader::Existing();
    const std::optional<Heaviest> heaviest = loader ? FindHeaviest(*loader) : std::nullopt;
    if (!heaviest) {
        m_Error = "no level loader with the shipped levels in the level-test scene";
        return false;
    }
    m_Level = heaviest->Level;
    m_Objects = heaviest->Objects;
    spdlog::info("HeaviestLevel: {} ({} placed objects, {} long)", m_Level->Name, heaviest->Objects, heaviest->Length);
    if (m_Level->Special) {
        loader->SetAllLevels(loader->SpecialLevels());  // the harness plays regular levels
    }
    // Past the first run, whose reward is fixed: the pickups pay as on any later run.
    if (Tallowgate::SaveManager* store = Tallowgate::SaveManager::Instance()) {
        store->GetPlayerSaveData().GameLevel = 2;
        if (scenario.Strong) {
            store->GetGunBuildSaveData().CurrentGunId = LastGunId();  // before the harness builds the gun
        }
    }
    m_LevelRun = Tallowgate::LevelRun::Attach(m_Session->World(), m_Level->Number, support::ScriptOf(m_Level->Path));
    if (!m_LevelRun) {
        m_Error = "the level run could not be attached (see the log)";
        return false;
    }
    m_Session->Frame(Tallowgate::GameSession::k_FixedStep);  // the harness starts
    const auto harnesses = m_Session->World().FindObjectsOfType<Tallowgate::RunnerLevelManager>();
    if (harnesses.empty()) {
        m_Error = "the level-test scene has no RunnerLevelManager";
        return false;
    }
    m_Harness = harnesses.front();
    return true;
}

int HeaviestLevelPlay::BonusRowsOfLastRun() const
{
    const std::vector<Tallowgate::LevelRun::Lap>& laps = m_LevelRun->Laps();
    return laps.size() >= 2 ? laps[laps.size() - 2].BonusRowsPassed : 0;
}

}  // namespace bench
