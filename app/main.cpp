// tallowgate: the game. With no arguments it opens a window and plays; --headless runs the
// same game without video at a fixed 1/60 s step (tests, soaks, benchmarks); --autoplay lets
// the bot play it.
#include "AutoPlay.h"
#include "CommandLine.h"
#include "IconTool.h"
#include "PlayerSettingsHooks.h"
#include "WindowedLoop.h"
#include "engine/EngineSystems.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/ContentJson.h"
#include "game/core/ContentCheck.h"
#include "game/core/GameSession.h"
#include "game/data/SaveFileDecoder.h"
#include "game/data/SaveFormatError.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/level/LevelRun.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int k_DefaultHeadlessFrames = 600;

std::filesystem::path AssetsFolder(const std::string& assets)
{
    return assets.empty() ? Tallowgate::GameSession::DefaultAssetsFolder() : std::filesystem::path(assets);
}

// Prints a save file as JSON with the content folder's key; exit code 1 when it is not one.
int RunDecodeSave(const std::string& file, const std::string& assets)
{
    const std::filesystem::path settingsFile = AssetsFolder(assets) / Tallowgate::SaveManager::k_SettingsFile;
    Tallowgate::SaveSettings settings;
    try {
        settings = Tallowgate::SaveSettings::LoadFromFile(settingsFile);
    } catch (const Tallowgate::SaveFormatError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const Tallowgate::SaveDecodeResult result = Tallowgate::SaveFileDecoder::Decode(file, settings);
    for (const std::string& warning : result.Warnings) {
        std::fprintf(stderr, "warning: %s\n", warning.c_str());
    }
    std::fprintf(result.Ok ? stdout : stderr, "%s\n", result.Text.c_str());
    return result.Ok ? 0 : 1;
}

// Prints every content problem; exit code 0 when there is none.
int RunContentCheck(const std::string& assets)
{
    const std::filesystem::path folder = AssetsFolder(assets);
    const std::vector<std::string> problems = Tallowgate::CheckContent(folder);
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    std::printf("%s: %zu problem%s\n", folder.string().c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

// The window size of the settings file ("Window": {"Width", "Height"}), else the default.
void ReadWindowSize(const std::filesystem::path& assets, app::WindowedOptions& windowed)
{
    const std::string file = "config/Settings.json";
    engine::Json settings;
    try {
        settings = engine::ParseContentJson(engine::ReadContentFile(assets / file, file), file);
    } catch (const engine::ContentError& e) {
        spdlog::warn("Settings: {}; using {}x{}", e.what(), windowed.width, windowed.height);
        return;
    }
    const auto window = settings.is_object() ? settings.find("Window") : settings.end();
    if (window == settings.end() || !window->is_object()) {
        spdlog::warn("Settings: no \"Window\" in {}; using {}x{}", file, windowed.width, windowed.height);
        return;
    }
    for (auto [key, size] : {std::pair{"Width", &windowed.width}, std::pair{"Height", &windowed.height}}) {
        const auto member = window->find(key);
        if (member == window->end()) {
            continue;
        }
        if (!member->is_number_unsigned() || member->get<std::uint64_t>() == 0 || member->get<std::uint64_t>() > 16384) {
            spdlog::warn("Settings: {}: /Window/{}: expected a whole number from 1 to 16384; using {}", file, key, *size);
            continue;
        }
        *size = static_cast<int>(member->get<std::uint64_t>());
    }
}

int RunHeadless(Tallowgate::GameSession& session, const app::Options& options, app::AutoPlay* bot)
{
    // With --runs the bot ends the game; otherwise the frame count does.
    const bool untilRunsDone = bot && options.runs > 0;
    const int frames = options.frames < 0 ? k_DefaultHeadlessFrames : options.frames;
    int played = 0;
    for (; untilRunsDone || played < frames; ++played) {
        if (bot) {
            bot->BeforeFrame();
        }
        session.Frame(Tallowgate::GameSession::k_FixedStep);
        if (session.Failed()) {
            return app::k_ExitFailed;  // the session has logged what failed
        }
        if (bot) {
            bot->AfterFrame();
            if (bot->Finished()) {
                ++played;
                break;
            }
        }
    }
    spdlog::info("Ran {} frames headless", played);
    if (bot) {
        std::printf("%s\n", bot->Summary().c_str());
        if (bot->Failed()) {
            std::fprintf(stderr, "%s\n", bot->Failure().c_str());
            return app::k_ExitFailed;
        }
    }
    if (const Tallowgate::LevelRun* run = Tallowgate::LevelRun::Find(session.World())) {
        for (std::size_t i = 0; i < run->Laps().size(); ++i) {
            std::printf("%s\n", Tallowgate::LevelRun::Describe(run->Laps()[i], i + 1).c_str());
        }
    }
    return app::k_ExitOk;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    engine::UseEngineSystems();
    app::Options options;
    if (const std::optional<int> stop = app::ParseCommandLine(argc, argv, options)) {
        return *stop;
    }

    engine::InitLog();
    if (options.checkContent) {
        return RunContentCheck(options.assets);
    }
    if (!options.renderIcons.empty()) {
        return app::RenderIcons(AssetsFolder(options.assets), options.renderIcons);
    }
    if (!options.decodeSave.empty()) {
        return RunDecodeSave(options.decodeSave, options.assets);
    }
    Tallowgate::SessionOptions sessionOptions{options.assets, options.dataDir, options.seed};
    if (options.levelTest > 0) {
        sessionOptions.firstScene = "LevelTest";
        sessionOptions.needsGameMain = false;
    }
    Tallowgate::GameSession session(sessionOptions);
    if (!session.Boot()) {
        return app::k_ExitFailed;
    }
    app::LoadPlayerSettings(session.World());
    Tallowgate::LevelRun* levelRun = nullptr;
    if (options.levelTest > 0) {
        levelRun = Tallowgate::LevelRun::Attach(session.World(), options.levelTest, {});
        if (!levelRun) {
            return app::k_ExitFailed;
        }
    }
    std::optional<app::AutoPlay> bot;
    if (options.autoplay) {
        app::AutoPlay::Settings settings{options.runs, options.seed};
        if (levelRun) {
            // The level test has no workshop or result screen: the bot only steers the runs.
            settings.LevelTest = true;
            levelRun->LeaveSteering();
        }
        if (options.runBudget > 0) {
            settings.RunFrameBudget = options.runBudget;
        }
        bot.emplace(session.World(), settings);
    }
    if (options.headless) {
        return RunHeadless(session, options, bot ? &*bot : nullptr);
    }
    app::WindowedOptions windowed;
    windowed.bot = bot ? &*bot : nullptr;
    windowed.frames = options.frames;
    windowed.screenshot = options.screenshot;
    windowed.atFrame = options.atFrame;
    windowed.started = started;
    ReadWindowSize(session.AssetsFolder(), windowed);
    return app::RunWindowed(session, windowed);
}
