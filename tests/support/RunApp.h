// Runs the tallowgate executable with arguments and collects what it printed and its exit
// code (for tests of the command line and the headless game).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace support {

struct AppResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// `environment` adds NAME=value pairs to the child's environment.
AppResult RunApp(const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& environment = {});
// The same for another program (an installed copy of the game, a tool).
AppResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment = {});

// A new empty folder under the system's temporary folder.
std::string MakeTempDir(const std::string& prefix);

// A new folder under the system's temporary folder holding a copy of `from` (tests damage
// one thing in a copy of the shipped content).
std::string CopyToTempDir(const std::string& from, const std::string& prefix);

}  // namespace support
