/*
 * Turns the arguments into a filled Options, or into an exit code when the app should stop. Each
 * option is registered on a CLI11 parser together with the field it writes and, where needed, a
 * check on its value. Options that need or exclude each other are linked in the parser where that
 * is enough; the remaining combinations are compared once parsing is over. Refusals from both
 * stages are thrown as CLI::ParseError and meet in one handler, which prints one line to stderr.
 */
#include "CommandLine.h"

#include "WholeNumber.h"

#include <CLI/CLI.hpp>  // Required for: the option parser

#include <cstdio>
#include <string>

namespace app {

namespace {

// CLI11 writes a refused value as "--frames: must be ..."; the line reads as a person would
// write it without the colon: "--frames must be a whole number from 1 to 2147483647".
std::string AsSentence(std::string message)
{
    const std::size_t colon = message.find(": ");
    // Only a colon that closes the option's name goes, which is when the first blank comes after
    // it. In "--frames: must be" the colon is at 8 and the blank at 9, so it is erased; a colon
    // later in a sentence has a blank before it and stays.
    if (message.rfind("--", 0) == 0 && colon != std::string::npos &&
        message.find_first_of(" \t", 0) > colon) {
        message.erase(colon, 1);
    }
    return message;
}

// An empty value would quietly mean something else (the default folder, no screenshot).
CLI::Validator NonEmpty(std::string need)
{
    // CLI11 takes an empty result as accepted and other text as the reason for refusal, so `need`
    // must not be empty itself. It is captured by value because the check runs during parsing,
    // after this function has returned.
    return CLI::Validator(
        [need](std::string& text) { return text.empty() ? need : std::string(); }, "", "NonEmpty");
}

// Checks that join two options, once both are read.
void CheckCombinations(const Options& options)
{
    if (options.headless && !options.screenshot.empty()) {
        throw CLI::ValidationError("--screenshot needs a window; leave out --headless (use xvfb-run where there is no "
                                   "display)");
    }
    // Both fields are above 0 only when given: their defaults are -1 and 0, and their checks
    // accept nothing below 1.
    if (options.runs > 0 && options.frames > 0) {
        throw CLI::ValidationError("--runs ends the game after its runs; leave out --frames");
    }
    if (options.runs > 0 && options.levelTest > 0) {
        throw CLI::ValidationError("--runs counts claimed runs and the level test claims none; use --frames");
    }
    // The last frame itself is allowed: with --frames 100, --at-frame 100 passes and 101 is
    // refused. Without --frames the field is still -1 and there is no end to compare with.
    if (options.atFrame > 0 && options.frames > 0 && options.atFrame > options.frames) {
        throw CLI::ValidationError("--at-frame " + std::to_string(options.atFrame) + " is after the last frame (--frames " +
                                   std::to_string(options.frames) + "); the screenshot would never be taken");
    }
}

// A play-through is recorded from a given data folder and replayed from one, never from the
// player's own saves: a replay would play over their progress.
void AddRecordAndReplay(CLI::App& cli, Options& options)
{
    // get_option throws for a name that is not registered yet, so this function has to run after
    // the other options are added.
    CLI::Option* dataDir = cli.get_option("--data-dir");
    cli.add_option("--record", options.record,
                   "Write the pointer input of this play-through, with its seed and content hash, to FILE (needs "
                   "--data-dir; works with --headless and --autoplay)")
        ->check(NonEmpty("needs the name of the file to write"))
        ->needs(dataDir)
        ->excludes(cli.get_option("--level-test"));
    CLI::Option* replay =
        cli.add_option("--replay", options.replay,
                       "Play the play-through recorded in FILE again, from the saves in --data-dir, to the same end "
                       "(headless or in the window)")
            ->check(CLI::ExistingFile)
            ->needs(dataDir);
    // What the recording fixes (its seed, its frames) and what would play besides it.
    for (const char* name : {"--record", "--seed", "--frames", "--autoplay", "--level-test"}) {
        // An exclusion holds in both directions, whichever option comes first on the command line.
        // --runs and --run-budget need no entry: they require --autoplay, which is excluded here.
        replay->excludes(cli.get_option(name));
    }
}

}  // namespace

// Parsing writes straight into `options`, so after a refusal it may be partly filled; use it only
// when nullopt comes back.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options)
{
    CLI::App cli{"Tallowgate: a one-finger shooting game"};
    cli.footer("Exit codes: 0 done, 1 the content, a save, a replay file or the window could not be used (or a replay "
               "did not end where its recording did), 2 a wrong command line.");
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed 1/60 s step");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(WholeNumber::UpTo<int>(1));
    cli.add_option("--seed", options.seed, "Seed of the random source")->check(WholeNumber::UpTo<std::uint32_t>(0));
    cli.add_option("--data-dir", options.dataDir, "Folder for save files (default: the platform's data folder)")
        ->check(NonEmpty("needs a folder; leave the option out to use the platform's data folder"));
    cli.add_option("--assets", options.assets, "Content folder laid out like assets/")->check(CLI::ExistingDirectory);
    CLI::Option* screenshot =
        cli.add_option("--screenshot", options.screenshot, "Write the window to this PNG after the last frame")
            ->check(NonEmpty("needs the name of the PNG file to write"));
    cli.add_option("--at-frame", options.atFrame, "With --screenshot: after frame N instead")
        ->check(WholeNumber::UpTo<int>(1))
        ->needs(screenshot);
    cli.add_flag("--check-content", options.checkContent, "Load every table, template, scene, setting and sprite and report problems");
    cli.add_option("--decode-save", options.decodeSave, "Print a save file as JSON")->check(CLI::ExistingFile);
    cli.add_option("--render-icons", options.renderIcons, "Draw every gun's and crate's sprite into this folder, laid out like assets/sprites (needs a display)")
        ->check(NonEmpty("needs the folder to draw the icons into"));
    cli.add_option("--render-sounds", options.renderSounds, "Write every sound effect as a WAV file into this folder and print its levels")
        ->check(NonEmpty("needs the folder to write the sounds into"));
    cli.add_option("--level-test", options.levelTest,
                   "Play regular level N again and again with the current gun, steered by a simple bot (by the "
                   "autoplay bot with --autoplay)")
        ->check(WholeNumber::UpTo<int>(1));
    // The pointer is kept because needs() below links options by it.
    CLI::Option* autoplay = cli.add_flag("--autoplay", options.autoplay,
                                         "Let a bot play the game through the pointer, as a player would");
    cli.add_option("--runs", options.runs,
                   "With --autoplay: stop after N completed runs; exit 1 if a run cannot finish")
        ->check(WholeNumber::UpTo<int>(1))
        ->needs(autoplay);
    cli.add_option("--run-budget", options.runBudget,
                   "With --autoplay: the frames one run may take before the bot gives up (default 18000)")
        ->check(WholeNumber::UpTo<int>(1))
        ->needs(autoplay);
    AddRecordAndReplay(cli, options);
    try {
        cli.parse(argc, argv);
        // Inside the try so that its errors are printed and turned into an exit code like the
        // parser's own.
        CheckCombinations(options);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as an exception with exit code 0; exit() prints the help text and
        // returns that 0.
        if (e.get_exit_code() == 0) {
            return cli.exit(e);  // --help
        }
        // cli.exit is passed over here because it would return CLI11's own error codes instead of
        // the 2 promised in the footer.
        std::fprintf(stderr, "%s\n", AsSentence(e.what()).c_str());
        return k_ExitUsageError;
    }
    return std::nullopt;
}

}  // namespace app
