/*
 * Runs the app as a forked child whose stdout and stderr share one pipe, and gathers what it
 * prints for a test. WaitFor and Finish both pull output through ReadAvailable into one growing
 * text until the pipe closes or a deadline passes. Finish also reaps the child, after which Signal
 * and the destructor leave the process alone.
 */
#include "support/AppProcess.h"

#include <poll.h>      // Required for: poll
#include <signal.h>    // Required for: kill
#include <sys/wait.h>  // Required for: waitpid
#include <unistd.h>    // Required for: fork, execv, pipe

#include <array>

namespace support {

AppProcess::AppProcess(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    m_Pid = fork();
    if (m_Pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's threads outlive main()
        std::string app = TG_APP_PATH;
        // execv takes mutable strings, so argv points into this copy, which must stay unchanged
        // once the pointers are taken.
        std::vector<std::string> copy = args;
        std::vector<char*> argv{app.data()};
        for (std::string& a : copy) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(app.c_str(), argv.data());
        _exit(127);
    }
    // The parent drops its own write end, or the pipe would never report end of file after the
    // child exits.
    close(fds[1]);
    m_Output = fds[0];
}

AppProcess::~AppProcess()
{
    if (m_Pid > 0) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    if (m_Output >= 0) {
        close(m_Output);
    }
}

void AppProcess::ReadAvailable(int timeoutMs)
{
    pollfd watched{m_Output, POLLIN, 0};
    if (m_Closed || poll(&watched, 1, timeoutMs) <= 0) {
        return;
    }
    std::array<char, 4096> buffer{};
    const ssize_t n = read(m_Output, buffer.data(), buffer.size());
    if (n <= 0) {
        m_Closed = true;
        return;
    }
    m_Text.append(buffer.data(), static_cast<std::size_t>(n));
}

bool AppProcess::WaitFor(const std::string& text, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Text gathered earlier counts too, so a line already read matches at once, and one split
    // between two reads is still found.
    while (m_Text.find(text) == std::string::npos) {
        if (m_Closed || m_Output < 0 || std::chrono::steady_clock::now() > end) {
            return false;
        }
        ReadAvailable(100);
    }
    return true;
}

void AppProcess::Signal(int signal)
{
    if (m_Pid > 0) {
        kill(m_Pid, signal);
    }
}

AppResult AppProcess::Finish(std::chrono::milliseconds deadline)
{
    AppResult result;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!m_Closed && m_Output >= 0 && std::chrono::steady_clock::now() < end) {
        ReadAvailable(100);
    }
    if (m_Pid > 0) {
        if (!m_Closed) {
            kill(m_Pid, SIGKILL);  // past the deadline
        }
        int status = 0;
        waitpid(m_Pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The system may reuse a reaped pid, so it is forgotten before anything can signal it
        // again.
        m_Pid = -1;
    }
    result.output = m_Text;
    return result;
}

}  // namespace support
