// tallowgate: the game. With no arguments it opens a window and plays; --headless runs the
// same game without video at a fixed 1/60 s step (tests, soaks, benchmarks); --autoplay lets
// the bot play it; --record and --replay write a play-through's input and play it again.
#include "AutoPlay.h"
#include "CommandLine.h"
#include "IconTool.h"
#include "InputRecorder.h"
#include "ReplayFile.h"
#include "ReplayPlayer.h"
#include "SoundTool.h"
#include "PlayerSettingsHooks.h"
#include "WindowedLoop.h"
#include "engine/EngineSystems.h"
#include "engine/core/PersistentFiles.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/ContentJson.h"
#include "game/core/ContentCheck.h"
#include "game/core/GameSession.h"
#include "game/core/StateHash.h"
#include "game/data/SaveFileDecoder.h"
#include "game/data/SaveFormatError.h"
#include "game/data/SaveManager.h"
#include "game/data/SaveSettings.h"
#include "game/level/LevelRun.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// Turns the command line into one run and its exit code. Play first serves the one-shot tools,
// which return before a session exists. For a game it settles the replay and the recorder first,
// because their hashes must describe the folders as they are before the run writes to them. It
// then boots the session, attaches the level test and the bot, and lends raw pointers to its own
// locals to the headless loop or the window. A run that gets that far ends in Conclude, which
// hashes the final world for a recording, a replay or a headless run.
constexpr int k_DefaultHeadlessFrames = 600;

// An empty argument picks the game's default folder. Recording and replaying both find the folder
// to hash through here, so the same argument gives hashes that can be compared.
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
    // Text holds either the decoded save or the reason it failed. A failure goes to stderr like
    // the warnings above, so a redirected stdout never receives anything but decoded output.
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
    // Printed even when nothing was found, as "0 problems"; only a count of exactly 1 drops the
    // "s".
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
    // A root that is not an object takes the end iterator, so the test below treats it like a
    // missing "Window": a warning, and the defaults stay.
    const auto window = settings.is_object() ? settings.find("Window") : settings.end();
    if (window == settings.end() || !window->is_object()) {
        spdlog::warn("Settings: no \"Window\" in {}; using {}x{}", file, windowed.width, windowed.height);
        return;
    }
    // Each side is checked on its own and written through its pointer. With the defaults 540x960,
    // a Width of 720 and a Height of 0 give 720x960; a side that is absent keeps its default
    // without a warning.
    for (auto [key, size] : {std::pair{"Width", &windowed.width}, std::pair{"Height", &windowed.height}}) {
        const auto member = window->find(key);
        if (member == window->end()) {
            continue;
        }
        // The type test must come first, since it turns away negative numbers, fractions and
        // strings before get reads the value. The range is tested in 64 bits, before the cast:
        // 4294967297 would otherwise narrow to an int of 1 and pass.
        if (!member->is_number_unsigned() || member->get<std::uint64_t>() == 0 || member->get<std::uint64_t>() > 16384) {
            spdlog::warn("Settings: {}: /Window/{}: expected a whole number from 1 to 16384; using {}", file, key, *size);
            continue;
        }
        *size = static_cast<int>(member->get<std::uint64_t>());
    }
}

// Plays frames back to back without waiting on real time. Input goes in before each frame and the
// recorder looks at the world after it, so what it takes down belongs to the frame just played.
int RunHeadless(Tallowgate::GameSession& session, const app::Options& options, app::AutoPlay* bot,
                app::ReplayPlayer* replay, app::InputRecorder* recorder)
{
    // With --runs the bot ends the game; otherwise the frame count does.
    const bool untilRunsDone = bot && options.runs > 0;
    // A negative count means none was given: 600 frames, or 10 seconds of game time at 1/60 s. A
    // count of 0 plays no frame at all.
    const int frames = options.frames < 0 ? k_DefaultHeadlessFrames : options.frames;
    int played = 0;
    for (; untilRunsDone || played < frames; ++played) {
        if (bot) {
            bot->BeforeFrame();
        }
        if (replay) {
            replay->BeforeFrame(session.World());
        }
        session.Frame(Tallowgate::GameSession::k_FixedStep);
        // Leaves at once, so a failed session saves no progress and prints neither the bot's
        // summary nor the laps.
        if (session.Failed()) {
            return app::k_ExitFailed;  // the session has logged what failed
        }
        if (recorder) {
            recorder->AfterFrame(session.World());
        }
        if (bot) {
            bot->AfterFrame();
            if (bot->Finished()) {
                // The break skips the loop's own increment, so the frame just played is counted
                // here. A bot that finishes in the third frame finds played at 2 and leaves it at
                // 3.
                ++played;
                break;
            }
        }
    }
    spdlog::info("Ran {} frames headless", played);
    // Comes before the bot's verdict, so a run that the bot failed has its progress saved too.
    session.SaveProgress();  // as a window does when it is closed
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

// Reads the replay file and tells, before anything plays, where it will not start as its
// recording did. Null (with the reason printed) when the file is no replay.
std::optional<app::Replay> ReadReplay(const app::Options& options)
{
    std::optional<app::Replay> replay;
    try {
        replay = app::ReplayFile::Read(options.replay);
    } catch (const app::ReplayFileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return std::nullopt;
    }
    const std::filesystem::path assets = AssetsFolder(options.assets);
    // A mismatch only warns and the replay still plays; Conclude decides by the final state
    // whether it went as recorded.
    if (const std::string content = Tallowgate::StateHash::OfFolder(assets); content != replay->ContentHash) {
        spdlog::warn("Replay {}: recorded with content {}, playing content {} ({}); it may not end the same",
                     options.replay, replay->ContentHash, content, assets.string());
    }
    if (const std::string saves = Tallowgate::StateHash::OfSaves(options.dataDir, assets); saves != replay->SavesHash) {
        spdlog::warn("Replay {}: recorded from saves {}, the data folder {} holds saves {}; it may not end the same",
                     options.replay, replay->SavesHash, options.dataDir, saves);
    }
    return replay;
}

// The end of a run that is recorded, replayed or headless: the state line, the recording's
// end, and whether a replay ended where its recording did.
int Conclude(Tallowgate::GameSession& session, const app::Options& options, int exitCode,
             const std::optional<app::Replay>& replay, app::InputRecorder* recorder)
{
    // An ordinary windowed game leaves here, with or without the bot, and never pays for hashing
    // the world.
    if (!options.headless && !replay && !recorder) {
        return exitCode;
    }
    const std::string state = Tallowgate::StateHash::OfWorld(session.World());
    std::printf("state hash: %s\n", state.c_str());
    const int frames = static_cast<int>(session.World().FrameCount());
    if (recorder) {
        std::string error;
        // The recording is finished whatever the exit code, so a failed run keeps its input too.
        // If finishing fails, that replaces the run's own code.
        if (!recorder->Finish(frames, state, error)) {
            spdlog::error("Record: {}", error);
            return app::k_ExitFailed;
        }
        spdlog::info("Record: {} frames written to {}", frames, recorder->File().string());
    }
    // Checked only after a successful run, so an earlier failure keeps its own exit code.
    if (replay && exitCode == app::k_ExitOk) {
        // Both must match. Closing the window after 100 frames of a 600-frame replay therefore
        // counts as a failure, whatever the state.
        if (frames != replay->Frames || state != replay->EndState) {
            spdlog::error("Replay {}: ended on state {} after {} frames; the recording ended on {} after {}",
                          options.replay, state, frames, replay->EndState, replay->Frames);
            return app::k_ExitFailed;
        }
        spdlog::info("Replay {}: ended on the recorded state {}", options.replay, state);
    }
    return exitCode;
}

// The game from its command line to its exit code.
int Play(int argc, char** argv)
{
    // Read before anything else, so the logged time to the first frame includes parsing and
    // booting.
    const auto started = std::chrono::steady_clock::now();
    engine::UseEngineSystems();
    app::Options options;
    // A value means the run is already decided and is the exit code; an empty result means carry
    // on with the filled options.
    if (const std::optional<int> stop = app::ParseCommandLine(argc, argv, options)) {
        return *stop;
    }

    engine::InitLog();
    // The first tool asked for wins: with a content check and a save to decode both given, only
    // the check runs.
    if (options.checkContent) {
        return RunContentCheck(options.assets);
    }
    if (!options.renderIcons.empty()) {
        return app::RenderIcons(AssetsFolder(options.assets), options.renderIcons);
    }
    if (!options.renderSounds.empty()) {
        return app::RenderSounds(options.renderSounds);
    }
    if (!options.decodeSave.empty()) {
        return RunDecodeSave(options.decodeSave, options.assets);
    }
    std::optional<app::Replay> replay;
    if (!options.replay.empty()) {
        replay = ReadReplay(options);
        if (!replay) {
            return app::k_ExitFailed;
        }
        // The replay's seed and frame count replace those of the command line. This must precede
        // the recorder, the session and the bot, which all read options.
        options.seed = replay->Seed;
        options.frames = replay->Frames;
        // Compared with the replay's own length, hence after the line above. For 600 frames, 600
        // is accepted and 601 refused.
        if (options.atFrame > options.frames) {
            std::fprintf(stderr, "--at-frame %d is after the replay's last frame (%d); the screenshot would never be taken\n",
                         options.atFrame, options.frames);
            return app::k_ExitUsageError;
        }
    }
    std::unique_ptr<app::InputRecorder> recorder;
    if (!options.record.empty()) {
        const std::filesystem::path assets = AssetsFolder(options.assets);
        app::Replay start;
        start.Seed = options.seed;
        start.ContentHash = Tallowgate::StateHash::OfFolder(assets);
        // Must be taken before the session runs, since saving progress changes the data folder and
        // the hash would no longer describe the starting point.
        start.SavesHash = Tallowgate::StateHash::OfSaves(options.dataDir, assets);
        std::string error;
        recorder = app::InputRecorder::Open(options.record, start, error);
        if (!recorder) {
            spdlog::error("Record: {}", error);
            return app::k_ExitFailed;
        }
    }
    Tallowgate::SessionOptions sessionOptions{options.assets, options.dataDir, options.seed};
    // Has to be settled before the session is constructed from these options.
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
        // Zero or less keeps the bot's own default budget.
        if (options.runBudget > 0) {
            settings.RunFrameBudget = options.runBudget;
        }
        bot.emplace(session.World(), settings);
    }
    std::optional<app::ReplayPlayer> player;
    if (replay) {
        player.emplace(*replay, options.headless);
    }
    if (options.headless) {
        const int exitCode = RunHeadless(session, options, bot ? &*bot : nullptr, player ? &*player : nullptr,
                                         recorder.get());
        return Conclude(session, options, exitCode, replay, recorder.get());
    }
    app::WindowedOptions windowed;
    windowed.bot = bot ? &*bot : nullptr;
    windowed.replay = player ? &*player : nullptr;
    windowed.recorder = recorder.get();
    // Passed on as it is: here a negative count means play until closed, not the headless default.
    windowed.frames = options.frames;
    windowed.screenshot = options.screenshot;
    windowed.atFrame = options.atFrame;
    windowed.started = started;
    // Captures by reference, so the session, options, replay and recorder must all outlive the
    // windowed run.
    windowed.conclude = [&](int exitCode) { return Conclude(session, options, exitCode, replay, recorder.get()); };
    ReadWindowSize(session.AssetsFolder(), windowed);
    return app::RunWindowed(session, windowed);
}

}  // namespace

// By the time Play returns its locals are destroyed, the session and recorder included, so in a
// browser the sync below starts after their destructors have run.
int main(int argc, char** argv)
{
    const int exitCode = Play(argc, argv);
#ifdef __EMSCRIPTEN__
    // Here only when the game ended before the page's main loop took the window's run over
    // (which tells the page itself): a headless run, a refused command line, a failed start.
    engine::PersistentFiles::SyncThenReportExit(exitCode);
#endif
    return exitCode;
}
