/*
 * Runs a program in a forked child whose two output streams share one pipe, and makes scratch
 * folders for such runs. The parent drains the pipe to its end and only then collects the exit
 * status. A failed pipe returns the default result, with exit code -1.
 */
#include "support/RunApp.h"

#include <sys/wait.h>  // Required for: WEXITSTATUS
#include <unistd.h>    // Required for: fork, execv, pipe

#include <array>
#include <cstdlib>
#include <filesystem>

namespace support {

AppResult RunApp(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& environment)
{
    return RunProgram(TG_APP_PATH, args, environment);
}

AppResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment)
{
    AppResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        for (const auto& [name, value] : environment) {
            // The 1 overwrites a value inherited from the test process.
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        std::string app = program;
        argv.push_back(app.data());
        // execv takes mutable pointers, so they point into this copy, which must stay alive and
        // unresized until the call.
        std::vector<std::string> copy = args;
        for (std::string& a : copy) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(app.c_str(), argv.data());
        // Reached only when execv fails; the parent then sees exit code 127.
        _exit(127);
    }
    // While the parent holds a write end, read would never report the end of the data.
    close(fds[1]);
    std::array<char, 4096> buffer{};
    ssize_t n = 0;
    while ((n = read(fds[0], buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string MakeTempDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so the pattern becomes the folder's real name.
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

std::string CopyToTempDir(const std::string& from, const std::string& prefix)
{
    const std::string folder = MakeTempDir(prefix);
    if (!folder.empty()) {
        std::filesystem::copy(from, folder, std::filesystem::copy_options::recursive);
    }
    return folder;
}

}  // namespace support
