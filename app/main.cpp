// tallowgate: the game. With no arguments it opens a window and plays; --headless runs the
// same game without video at a fixed 1/60 s step (tests, soaks, benchmarks).
#include "IconTool.h"
#include "WindowedLoop.h"
#include "engine/EngineSystems.h"
#include "engine/core/Log.h"
#include "game/core/ContentCheck.h"
#include "game/core/GameSession.h"
#include "game/data/SaveFileDecoder.h"
#include "game/data/SaveFormatError.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"

#include <CLI/CLI.hpp>          // Required for: the command line
#include <nlohmann/json.hpp>  // Required for: the settings file

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr float k_FixedStep = 1.0f / 60.0f;

struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the window is closed
    std::uint32_t seed = 1;
    std::string dataDir;
    std::string assets;
    std::string screenshot;
    int atFrame = -1;
    bool checkContent = false;
    std::string decodeSave;
    std::string renderIcons;
};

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
    std::ifstream in(assets / "config/Settings.json");
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.contains("Window")) {
        spdlog::warn("Settings: no \"Window\" in config/Settings.json; using {}x{}", windowed.width, windowed.height);
        return;
    }
    const nlohmann::json& window = settings["Window"];
    windowed.width = window.value("Width", windowed.width);
    windowed.height = window.value("Height", windowed.height);
}

int RunHeadless(Tallowgate::GameSession& session, const Options& options)
{
    const int frames = options.frames < 0 ? 600 : options.frames;
    for (int i = 0; i < frames; ++i) {
        session.Frame(k_FixedStep);
    }
    spdlog::info("Ran {} frames headless", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    engine::UseEngineSystems();
    CLI::App app{"Tallowgate: a one-finger shooting game"};
    Options options;
    app.add_flag("--headless", options.headless, "Run without a window at a fixed 1/60 s step");
    app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_option("--data-dir", options.dataDir, "Folder for save files (default: the platform's data folder)");
    app.add_option("--assets", options.assets, "Content folder laid out like assets/")->check(CLI::ExistingDirectory);
    app.add_option("--screenshot", options.screenshot, "Write the window to this PNG after the last frame");
    app.add_option("--at-frame", options.atFrame, "With --screenshot: after frame N instead")->check(CLI::PositiveNumber);
    app.add_flag("--check-content", options.checkContent, "Load every table, template and scene and report problems");
    app.add_option("--decode-save", options.decodeSave, "Print a save file as JSON")->check(CLI::ExistingFile);
    app.add_option("--render-icons", options.renderIcons, "Draw every gun's icon into this folder (needs a display)");
    CLI11_PARSE(app, argc, argv);

    engine::InitLog();
    if (options.checkContent) {
        return RunContentCheck(options.assets);
    }
    if (!options.renderIcons.empty()) {
        return app::RenderGunIcons(AssetsFolder(options.assets), options.renderIcons);
    }
    if (!options.decodeSave.empty()) {
        return RunDecodeSave(options.decodeSave, options.assets);
    }
    Tallowgate::GameSession session({options.assets, options.dataDir, options.seed});
    if (!session.Boot()) {
        return 1;
    }
    if (options.headless) {
        if (!options.screenshot.empty()) {
            spdlog::error("--screenshot needs a window; leave out --headless (use xvfb-run where there is no display)");
            return 2;
        }
        return RunHeadless(session, options);
    }
    app::WindowedOptions windowed;
    windowed.frames = options.frames;
    windowed.screenshot = options.screenshot;
    windowed.atFrame = options.atFrame;
    ReadWindowSize(session.AssetsFolder(), windowed);
    return app::RunWindowed(session, windowed);
}
