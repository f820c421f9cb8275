// Forked test bodies with a deadline: a pipe carries the result back, poll(2) bounds the wait.
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <poll.h>      // Required for: poll() with a timeout
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: fork(), pipe(), read(), write(), _exit()

namespace support {

ChildOutcome RunInChild(const std::function<std::string()>& body, std::chrono::milliseconds deadline)
{
    ChildOutcome outcome;
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return outcome;
    }
    if (child == 0) {
        ::close(ends[0]);
        const std::string output = body();
        std::size_t sent = 0;
        while (sent < output.size()) {
            const ssize_t done = ::write(ends[1], output.data() + sent, output.size() - sent);
            if (done <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(done);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string received;
    bool closed = false;
    while (!closed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd waiting{ends[0], POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t done = ::read(ends[0], buffer, sizeof buffer);
        if (done > 0) {
            received.append(buffer, static_cast<std::size_t>(done));
        } else {
            closed = true;  // the child is gone (or closed its end)
        }
    }
    ::close(ends[0]);
    int status = 0;
    if (!closed) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return outcome;
    }
    ::waitpid(child, &status, 0);
    outcome.Finished = true;
    outcome.Signalled = WIFSIGNALED(status);
    outcome.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.Output = std::move(received);
    return outcome;
}

}  // namespace support
