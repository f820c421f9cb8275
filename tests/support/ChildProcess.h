// Runs a piece of a test in a forked child with a deadline, so a call that hangs (a read of
// a FIFO, a device) or dies (a signal) fails its test instead of stopping the suite.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace support {

struct ChildOutcome {
    bool Finished = false;  // ended by itself before the deadline
    bool Signalled = false;  // ended by a signal
    int ExitCode = -1;
    std::string Output;  // what the body returned (empty when it did not finish)
};

// Runs `body` in a forked child, which sends back the text it returns and exits with 0; the
// parent waits at most `deadline` and kills the child past it.
ChildOutcome RunInChild(const std::function<std::string()>& body, std::chrono::milliseconds deadline);

}  // namespace support
