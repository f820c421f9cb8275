/*
 * Writes, copies, moves and reads real files in a temporary folder and checks both the reported
 * result and what is left on the disk. A write goes through a temporary file beside the target, so
 * the tests look for two things after a failure: the old content still in place and no temporary
 * file. Cases that could hang, end the process or change it for good run in a child, which hands
 * its findings back as text. The parent then compares that text and inspects the folder itself.
 */
#include "engine/core/AtomicFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LinkRefusal.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>  // Required for: stat() of the copy's link count
#include <unistd.h>    // Required for: link()

namespace {

// Gives each test an empty folder of its own and removes it afterwards, so exact file counts and
// name lists can be checked.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() replaces the X's in the string it is given, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowgate-file-XXXXXX").string();
        m_Folder = ::mkdtemp(pattern.data());
    }
    // Symbolic links are removed as links and not followed, so the tests may leave links to things
    // outside the folder.
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    [[nodiscard]] std::string Read(const std::string& name) const
    {
        std::string content;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(engine::AtomicFile::ReadAll(m_Folder / name, content).Ok) << name;
        return content;
    }
    // Counts entries of every kind in the folder itself, without going into subfolders.
    [[nodiscard]] std::size_t FileCount() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_Folder), {}));
    }

    // A set, because a folder is listed in no particular order.
    [[nodiscard]] std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path m_Folder;
};

TEST_F(AtomicFileTest, WriteCreatesAndReplacesWithoutLeavingTheTemporaryFile)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "first").Ok);
    // The length is given because the text has a zero byte in it: without it the string would end
    // after "se".
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", std::string("se\0cond", 7)).Ok);
    EXPECT_EQ(Read("a.txt"), std::string("se\0cond", 7));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "old").Ok);
    engine::FileResult result;
    {
        // The limit ends with this block, so the checks and writes after it run without it. That
        // is why the result is declared outside.
        const support::FileSizeLimit full(0);  // the temporary file cannot take a byte, as on a full disk
        result = engine::AtomicFile::Write(m_Folder / "a.txt", "new");
    }
    EXPECT_FALSE(result.Ok);
    // The error names the temporary file: the write failed before the target was touched.
    EXPECT_NE(result.Error.find("a.txt.tmp"), std::string::npos) << result.Error;
    EXPECT_EQ(Read("a.txt"), "old");

    // A missing folder is reported and not created.
    const engine::FileResult noFolder = engine::AtomicFile::Write(m_Folder / "missing" / "b.txt", "x");
    EXPECT_FALSE(noFolder.Ok);
    EXPECT_NE(noFolder.Error.find("missing"), std::string::npos);
}

TEST_F(AtomicFileTest, KeepCopyReplacesTheCopyAndLeavesTheOriginal)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "one").Ok);
    ASSERT_TRUE(engine::AtomicFile::KeepCopy(m_Folder / "a.txt", m_Folder / "a.bak").Ok);
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "two").Ok);  // a new file: the copy keeps "one"
    EXPECT_EQ(Read("a.bak"), "one");
    ASSERT_TRUE(engine::AtomicFile::KeepCopy(m_Folder / "a.txt", m_Folder / "a.bak").Ok);
    EXPECT_EQ(Read("a.bak"), "two");
    EXPECT_EQ(Read("a.txt"), "two");
    // The original and its copy, with no temporary file left from making the copy.
    EXPECT_EQ(FileCount(), 2u);
    EXPECT_FALSE(engine::AtomicFile::KeepCopy(m_Folder / "none.txt", m_Folder / "none.bak").Ok);
}

TEST_F(AtomicFileTest, MoveAsideNeverOverwrites)
{
    std::filesystem::path first;
    std::filesystem::path second;
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "one").Ok);
    ASSERT_TRUE(engine::AtomicFile::MoveAside(m_Folder / "a.txt", ".old", first).Ok);
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "two").Ok);
    ASSERT_TRUE(engine::AtomicFile::MoveAside(m_Folder / "a.txt", ".old", second).Ok);
    // The suffix is followed by a number that goes up when a name is taken, and the path chosen
    // comes back through the last argument.
    EXPECT_EQ(first.filename(), "a.txt.old-1");
    EXPECT_EQ(second.filename(), "a.txt.old-2");
    EXPECT_EQ(Read("a.txt.old-1"), "one");
    EXPECT_EQ(Read("a.txt.old-2"), "two");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "a.txt"));
}

// -----------------------------------------------------------------------------------------
// What is not a small regular file is refused, at once

TEST_F(AtomicFileTest, ReadsOnlyRegularFilesWithoutEverBlocking)
{
    // Nobody writes to this FIFO, so an ordinary open for reading would wait without end.
    support::MakeFifo(m_Folder / "fifo");
    std::filesystem::create_directory(m_Folder / "folder");
    // Reading this device never reaches an end, and it is reached through a link, so the check has
    // to judge the target and not the link.
    std::filesystem::create_symlink("/dev/zero", m_Folder / "zero");
    std::ofstream(m_Folder / "huge").close();
    // One byte over the limit of 4194304, the smallest size that must be refused.
    std::filesystem::resize_file(m_Folder / "huge", engine::AtomicFile::k_MaxReadBytes + 1);  // sparse: no disk used

    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"fifo", "is a FIFO"},
        {"zero", "is a device"},
        {"folder", "is a folder"},
        {"huge", "4194305 bytes, more than the 4194304 bytes"},
        {"missing", "cannot open"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = m_Folder / c.Name;
        // A read that hangs would hang the whole test run. In a child it is cut off after a second
        // and reported as not finished.
        const support::ChildOutcome outcome = support::RunInChild(
            [&path] {
                std::string content;
                const engine::FileResult read = engine::AtomicFile::ReadAll(path, content);
                // A read that succeeds by mistake returns a text without the path, so the checks
                // below fail and print it.
                return read.Ok ? "read " + std::to_string(content.size()) + " bytes" : read.Error;
            },
            std::chrono::seconds(1));
        ASSERT_TRUE(outcome.Finished) << c.Name << ": the read did not end within a second";
        EXPECT_NE(outcome.Output.find(path.string()), std::string::npos) << outcome.Output;
        EXPECT_NE(outcome.Output.find(c.Reason), std::string::npos) << outcome.Output;
    }
}

TEST_F(AtomicFileTest, TheReadCapHoldsToTheByte)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "ten", "0123456789").Ok);
    std::string content;
    // A cap equal to the file's size still allows the read; one byte less refuses it.
    EXPECT_TRUE(engine::AtomicFile::ReadAll(m_Folder / "ten", content, 10).Ok);
    EXPECT_EQ(content, "0123456789");
    const engine::FileResult over = engine::AtomicFile::ReadAll(m_Folder / "ten", content, 9);
    EXPECT_FALSE(over.Ok);
    EXPECT_NE(over.Error.find("10 bytes, more than the 9"), std::string::npos) << over.Error;
    EXPECT_EQ(content, "0123456789");  // a refused read leaves the caller's text alone
}

// -----------------------------------------------------------------------------------------
// Links and the file-size limit

TEST_F(AtomicFileTest, NoWriteGoesThroughALink)
{
    // A file outside the folder that a planted link points at must never change.
    std::string pattern = (std::filesystem::temp_directory_path() / "tallowgate-victim-XXXXXX").string();
    // Kept apart from m_Folder, which is emptied for each link name below.
    const std::filesystem::path victimFolder = ::mkdtemp(pattern.data());
    const std::filesystem::path victim = victimFolder / "victim.txt";
    std::ofstream(victim) << "victim";

    // Each place a write could land: the target, the copy, and a temporary name for either.
    for (const char* linkName : {"a.txt.tmp", "a.txt", "a.bak", "a.bak.tmp"}) {
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directory(m_Folder);
        std::filesystem::create_symlink(victim, m_Folder / linkName);
        // When a.txt is itself the link this write is left out, as it would replace the link
        // before KeepCopy() has met it.
        if (std::string(linkName) != "a.txt") {
            ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "one").Ok) << linkName;
        }
        ASSERT_TRUE(engine::AtomicFile::KeepCopy(m_Folder / "a.txt", m_Folder / "a.bak").Ok) << linkName;
        ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "two").Ok) << linkName;
        EXPECT_EQ(Read("a.txt"), "two") << linkName;
        // The link has given way to a regular file; matching content alone could also come from
        // writing through it.
        EXPECT_FALSE(std::filesystem::is_symlink(m_Folder / "a.txt")) << linkName;
        std::string untouched;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(victim, untouched).Ok);
        EXPECT_EQ(untouched, "victim") << "written through the link " << linkName;
    }
    // TearDown() knows only m_Folder, so this folder is removed here.
    std::filesystem::remove_all(victimFolder);
}

// Where the file system refuses hard links, in each of the ways one says so, the copy is a
// file of its own with the same bytes and a damaged file is still moved aside.
TEST_F(AtomicFileTest, WhereLinksAreRefusedTheCopyAndTheMoveAsideStillHappen)
{
    const struct {
        int Error;
        const char* Name;
    } cases[] = {{EMLINK, "EMLINK"}, {EPERM, "EPERM"}, {EXDEV, "EXDEV"}, {ENOTSUP, "ENOTSUP"}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directory(m_Folder);
        const std::filesystem::path folder = m_Folder;
        // A seccomp filter cannot be taken off a process again, so it is set in a child. Failures
        // are returned as text, since an assertion failing in the child would not count in this
        // process.
        const support::ChildOutcome outcome = support::RunInChild(
            [&folder, error = c.Error]() -> std::string {
                if (!support::RefuseHardLinks(error)) {
                    return "no seccomp filter";
                }
                const std::filesystem::path file = folder / "a.txt";
                const std::filesystem::path copy = folder / "a.bak";
                if (!engine::AtomicFile::Write(file, "one").Ok) {
                    return "no first write";
                }
                // Cleared first, so an old error code cannot pass for the filter's answer. The
                // probe shows that links really are refused; otherwise the copies below could be
                // made by linking and prove nothing.
                errno = 0;
                if (::link(file.c_str(), (folder / "probe").c_str()) == 0 || errno != error) {
                    return "the filter let a link through";
                }
                std::string report;
                // The first round copies "one" and writes "two"; the second replaces the copy with
                // "two" and writes "three". The copy thus ends one step behind the file.
                for (const char* content : {"two", "three"}) {
                    const engine::FileResult kept = engine::AtomicFile::KeepCopy(file, copy);
                    report += kept.Ok ? "kept;" : kept.Error + ";";
                    if (!engine::AtomicFile::Write(file, content).Ok) {
                        return report + "no write of " + content;
                    }
                }
                struct stat copyStat{};
                ::stat(copy.c_str(), &copyStat);
                report += "links " + std::to_string(copyStat.st_nlink) + ";";
                std::filesystem::path movedTo;
                const engine::FileResult moved = engine::AtomicFile::MoveAside(file, ".old", movedTo);
                report += moved.Ok ? "moved to " + movedTo.filename().string() : moved.Error;
                return report;
            },
            std::chrono::seconds(5));
        ASSERT_TRUE(outcome.Finished) << c.Name;
        // The whole report is compared, so an early return at any step shows up as a different
        // text.
        EXPECT_EQ(outcome.Output, "kept;kept;links 1;moved to a.txt.old-1") << c.Name;
        // Neither the probe, a temporary file nor a.txt itself may remain.
        EXPECT_EQ(Names(), (std::set<std::string>{"a.bak", "a.txt.old-1"})) << c.Name;
        EXPECT_EQ(Read("a.bak"), "two") << c.Name << ": the copy holds the file as it was before the last write";
        EXPECT_EQ(Read("a.txt.old-1"), "three") << c.Name;
    }
}

TEST_F(AtomicFileTest, WhenLinksAreRefusedAFailedCopyNamesBoth)
{
    const std::filesystem::path folder = m_Folder;
    // Written here in the parent, before the child's size limit could stop it.
    ASSERT_TRUE(engine::AtomicFile::Write(folder / "a.txt", "one").Ok);
    const support::ChildOutcome outcome = support::RunInChild(
        [&folder]() -> std::string {
            // With links refused, KeepCopy() has to fall back to writing a file, and the size
            // limit below then makes that fail too.
            if (!support::RefuseHardLinks(EMLINK)) {
                return "no seccomp filter";
            }
            const support::FileSizeLimit full(0);  // the copy cannot take a byte
            const engine::FileResult kept = engine::AtomicFile::KeepCopy(folder / "a.txt", folder / "a.bak");
            return kept.Ok ? std::string("kept") : kept.Error;
        },
        std::chrono::seconds(5));
    ASSERT_TRUE(outcome.Finished);
    // The message has to give both reasons, the refused link first and then the failed copy; this
    // part ends with the system's own text for EMLINK.
    EXPECT_NE(outcome.Output.find("cannot link a copy of '" + (folder / "a.txt").string() + "': Too many links"),
              std::string::npos)
        << outcome.Output;
    // The text searched for stops at ".tmp", without a closing quote, because a temporary name may
    // go on after it, as in "a.txt.tmp-12-1".
    EXPECT_NE(outcome.Output.find("nor copied: cannot write '" + (folder / "a.bak").string() + ".tmp"),
              std::string::npos)
        << outcome.Output;
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(Read("a.txt"), "one");
}

// Passing the limit raises SIGXFSZ, which ends a process by default. The write has to turn that
// into an ordinary error, and the child keeps the test run alive if it does not.
TEST_F(AtomicFileTest, AWriteOverTheFileSizeLimitFailsInsteadOfEndingTheProcess)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "old").Ok);
    const std::filesystem::path path = m_Folder / "a.txt";
    const support::ChildOutcome outcome = support::RunInChild(
        [&path] {
            // The first 8 of the 100 bytes fit, so the write fails with the temporary file already
            // begun, unlike with a limit of 0.
            const support::FileSizeLimit limit(8);
            const engine::FileResult result = engine::AtomicFile::Write(path, std::string(100, 'x'));
            return result.Ok ? std::string("written") : result.Error;
        },
        std::chrono::seconds(5));
    ASSERT_TRUE(outcome.Finished);
    EXPECT_FALSE(outcome.Signalled) << "the file-size signal ended the process";
    EXPECT_NE(outcome.Output.find("cannot write '" + path.string() + ".tmp"), std::string::npos) << outcome.Output;
    EXPECT_EQ(Read("a.txt"), "old");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt"}));  // no temporary file left behind
}

TEST_F(AtomicFileTest, RemoveLeftoversTakesOnlyTheTemporaryFilesOfThatFile)
{
    for (const char* name : {"a.txt", "a.txt.tmp", "a.txt.tmp-12-1", "a.txt.tmpx", "b.txt.tmp-12-1"}) {
        // Each file holds its own name, so its content later tells whether it was touched.
        std::ofstream(m_Folder / name) << name;
    }
    std::filesystem::create_symlink(m_Folder / "a.txt", m_Folder / "a.txt.tmp-12-2");
    // A folder whose name fits the pattern: it has to stay, as only files and links are removed.
    std::filesystem::create_directory(m_Folder / "a.txt.tmp-12-3");
    // The three are a.txt.tmp, a.txt.tmp-12-1 and the link a.txt.tmp-12-2. The name a.txt.tmpx
    // only begins alike, and b.txt.tmp-12-1 belongs to another file.
    EXPECT_EQ(engine::AtomicFile::RemoveLeftovers(m_Folder / "a.txt"), 3);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "a.txt.tmpx", "b.txt.tmp-12-1", "a.txt.tmp-12-3"}));
    EXPECT_EQ(Read("a.txt"), "a.txt");  // removing the link left its target alone
}

}  // namespace
