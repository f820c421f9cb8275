/*
 * Checks which paths ReadRegularFile reads and how it reports the ones it refuses. ReadInChild
 * runs each read in a child process and has it turn the bytes or the RegularFileError into one
 * string, which the parent splits back into an Outcome. The tests compare that Outcome with the
 * expected text, so the fault, size, cap and system reason are checked together. The fixture makes
 * a temporary folder for each test and removes it afterwards.
 */
#include "engine/core/RegularFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/RunApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>  // Required for: socket(), bind() of the socket left in a file's place
#include <sys/un.h>      // Required for: sockaddr_un
#include <unistd.h>      // Required for: close()

namespace {

namespace fs = std::filesystem;
using engine::RegularFileError;
using Fault = RegularFileError::Fault;

// Small enough to test both sides of the limit: Full.csv with 16 bytes is read, Over.csv with 17
// is refused.
constexpr std::size_t k_Cap = 16;

// There is no default label, so a compiler can warn when a Fault is missing from the list; the "?"
// is for a value that matches none.
std::string NameOf(Fault fault)
{
    switch (fault) {
    case Fault::Missing:
        return "Missing";
    case Fault::Folder:
        return "Folder";
    case Fault::Fifo:
        return "Fifo";
    case Fault::Device:
        return "Device";
    case Fault::Socket:
        return "Socket";
    case Fault::TooLarge:
        return "TooLarge";
    case Fault::GrewPastCap:
        return "GrewPastCap";
    case Fault::Unreadable:
        return "Unreadable";
    }
    return "?";
}

struct Outcome {
    std::string Result;   // "read <bytes>", or the fault and its parts
    std::string Message;  // what() of the fault
};

// Reads `path` in a child with a deadline, so that a read that blocks or dies fails the test.
Outcome ReadInChild(const fs::path& path, std::size_t cap)
{
    // Opening a FIFO that has no writer can block for good, and /dev/zero never ends, so neither
    // may be tried in the test's own process. The lambda's string comes back as child.Output.
    const support::ChildOutcome child = support::RunInChild(
        [&path, cap] {
            try {
                return "read " + engine::ReadRegularFile(path, cap);
            } catch (const RegularFileError& error) {
                std::string result = NameOf(error.Cause()) + " size=" + std::to_string(error.Size()) +
                                     " cap=" + std::to_string(error.Cap());
                // Faults found without a failed system call, such as TooLarge, carry no reason,
                // and the expected texts then have none either.
                if (error.SystemError() != 0) {
                    result += " reason=" + error.Reason();
                }
                // The path is added just when it is not the one asked for, so a wrong path makes
                // the result differ from the expected text.
                if (error.Path() != path) {
                    result += " path=" + error.Path().string();
                }
                // The line break is what the parent cuts at to part the result from the message.
                return result + "\n" + error.what();
            }
        },
        std::chrono::seconds(1));
    EXPECT_TRUE(child.Finished) << path << ": the read did not end within a second";
    EXPECT_FALSE(child.Signalled) << path << ": the read ended the process";
    const std::size_t cut = child.Output.find('\n');
    // Bytes that were read are kept whole, because they may hold line breaks themselves: Table.csv
    // ends in one and would lose its end to the cut.
    if (child.Output.starts_with("read ") || cut == std::string::npos) {
        return {child.Output, ""};
    }
    return {child.Output.substr(0, cut), child.Output.substr(cut + 1)};
}

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = support::MakeTempDir("tg-regular-"); }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = m_Dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a reader.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A listening-free Unix socket left at `path`, as a crashed server leaves one.
    static void MakeSocket(const fs::path& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() adds no terminating zero; the last byte is left out of its reach and stays zero
        // from the braces above.
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        // bind() is what creates the entry in the folder. Closing the descriptor does not remove
        // it, so the socket file stays behind for the test.
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!bound) {
            throw std::runtime_error("cannot make the socket " + path.string());
        }
    }

    fs::path m_Dir;
};

TEST_F(RegularFileTest, ReadsRegularFilesUpToTheCapAndRefusesEverythingElseByPath)
{
    // The length is given because the text holds a zero byte; without it the string would end
    // after "Id,".
    const std::string bytes("Id,\0Name\r\n", 10);
    const std::string full(k_Cap, 'f');
    const std::string read = "read ";
    Write("Table.csv", bytes);
    Write("Empty.csv", "");
    Write("Full.csv", full);
    Write("Over.csv", std::string(k_Cap + 1, 'o'));
    fs::create_directory(m_Dir / "Folder.csv");
    support::MakeFifo(m_Dir / "Pipe.csv");
    MakeSocket(m_Dir / "Socket.csv");
    // Links are judged by what they lead to: the first is read like its table, the second refused
    // as a FIFO, and the dangling one reported as Missing.
    fs::create_symlink(m_Dir / "Table.csv", m_Dir / "LinkToTable.csv");
    fs::create_symlink(m_Dir / "Pipe.csv", m_Dir / "LinkToPipe.csv");
    fs::create_symlink(m_Dir / "Nothing.csv", m_Dir / "Dangling.csv");

    const struct {
        fs::path Path;
        std::string Result;
        std::string Message;  // a part of the fault's message besides the path
    } cases[] = {
        {m_Dir / "Table.csv", read + bytes, ""},
        {m_Dir / "Empty.csv", "read ", ""},
        {m_Dir / "Full.csv", read + full, ""},
        {m_Dir / "Over.csv", "TooLarge size=17 cap=16", "is 17 bytes, more than the cap of 16"},
        {m_Dir / "Folder.csv", "Folder size=0 cap=16", "is a folder, not a regular file"},
        {m_Dir / "Pipe.csv", "Fifo size=0 cap=16", "is a FIFO, not a regular file"},
        {"/dev/zero", "Device size=0 cap=16", "is a device, not a regular file"},
        {m_Dir / "Socket.csv", "Socket size=0 cap=16", "is a socket, not a regular file"},
        {m_Dir / "LinkToTable.csv", read + bytes, ""},
        {m_Dir / "LinkToPipe.csv", "Fifo size=0 cap=16", "is a FIFO"},
        {m_Dir / "Nothing.csv", "Missing size=0 cap=16 reason=No such file or directory", "does not exist"},
        {m_Dir / "Dangling.csv", "Missing size=0 cap=16 reason=No such file or directory", "does not exist"},
        {m_Dir / "Table.csv" / "Inside.csv", "Unreadable size=0 cap=16 reason=Not a directory",
         "cannot be read: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.string());
        const Outcome outcome = ReadInChild(c.Path, k_Cap);
        EXPECT_EQ(outcome.Result, c.Result);
        // A successful read has no message. A fault's message must also name the path as it was
        // asked for, in single quotes, even when that path is a link.
        if (!c.Message.empty()) {
            const std::string quoted = std::string("'").append(c.Path.string()).append("'");
        EXPECT_NE(outcome.Message.find(quoted), std::string::npos) << outcome.Message;
            EXPECT_NE(outcome.Message.find(c.Message), std::string::npos) << outcome.Message;
        }
    }
}

// Files in /proc say they are empty and then give their text: the read must not trust the
// size it was told, in either direction.
TEST_F(RegularFileTest, AFileLongerThanItsToldSizeIsReadOnlyUpToTheCap)
{
    // The read runs in the child, so "self" is the child's own status. The size of 17 is the cap
    // plus one, not the file's length: one byte too many is enough to refuse it.
    const Outcome small = ReadInChild("/proc/self/status", k_Cap);
    EXPECT_EQ(small.Result, "GrewPastCap size=17 cap=16");
    EXPECT_NE(small.Message.find("'/proc/self/status' grew past the cap of 16 bytes"), std::string::npos)
        << small.Message;

    // With a cap of 1048576 bytes the same file fits. Finding the "Pid:" line, which comes after
    // the name, shows that the read went on past the start.
    const Outcome whole = ReadInChild("/proc/self/status", std::size_t{1} << 20);
    EXPECT_TRUE(whole.Result.starts_with("read Name:")) << whole.Result;
    EXPECT_NE(whole.Result.find("\nPid:"), std::string::npos) << whole.Result;
}

}  // namespace
