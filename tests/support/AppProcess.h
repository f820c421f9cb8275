// The tallowgate executable running beside the test: started with arguments, watched until
// it prints a line, sent a signal (as a desktop closing it would), then waited for.
#pragma once

#include "support/RunApp.h"

#include <sys/types.h>  // Required for: pid_t

#include <chrono>
#include <string>
#include <vector>

namespace support {

class AppProcess {
public:
    explicit AppProcess(const std::vector<std::string>& args);
    ~AppProcess();  // kills the game if it is still running
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Reads the game's output until it holds `text`; false when the game ended or `deadline`
    // passed first.
    bool WaitFor(const std::string& text, std::chrono::milliseconds deadline);
    void Signal(int signal);
    // Waits for the game to end (killing it after `deadline`) and returns all it printed.
    AppResult Finish(std::chrono::milliseconds deadline);

private:
    void ReadAvailable(int timeoutMs);

    pid_t m_Pid = -1;
    int m_Output = -1;
    bool m_Closed = false;
    std::string m_Text;
};

}  // namespace support
