/*
 * Reads table files from disk and compares the bytes or the error text that comes back, using
 * files, links, pipes and devices set up in a temporary folder made for each test. Small regular
 * files are read in the test process itself. Paths that could block, run on without end or be very
 * large go through a child process with a time limit, which hands back either a byte count or the
 * error message. Most checks compare that text whole, so rewording an error breaks them.
 */
#include "game/data/CsvFile.h"

#include "game/data/CsvError.h"
#include "game/data/CsvUtil.h"
#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/RunApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Tallowgate::CsvError;
using Tallowgate::CsvFile;

class CsvFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_Dir = support::MakeTempDir("tg-csvfile-"); }
    void TearDown() override { fs::remove_all(m_Dir); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_Dir / name;
        // Binary mode stops the platform from translating line breaks. The unnamed stream closes
        // at the end of this statement, so the bytes have reached the file before the path is
        // used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A file of `size` bytes that takes no room on disk.
    fs::path Sparse(const std::string& name, std::uintmax_t size)
    {
        const fs::path path = Write(name, "");
        fs::resize_file(path, size);
        return path;
    }

    // The message Read fails with, or "read N bytes"; a read that blocks or dies fails the test.
    static std::string ReadOutcome(const fs::path& path)
    {
        // A pipe without a writer or an endless device would hang the whole test run; in a child
        // it costs one second at most.
        const support::ChildOutcome outcome = support::RunInChild(
            [&path] {
                try {
                    return "read " + std::to_string(CsvFile::Read(path).size()) + " bytes";
                } catch (const CsvError& error) {
                    return std::string(error.what());
                }
            },
            std::chrono::seconds(1));
        // ASSERT macros return without a value and cannot stand in a function that returns a
        // string, so the failure is recorded and the output still goes back to the caller.
        EXPECT_TRUE(outcome.Finished) << path << " blocked the read";
        EXPECT_FALSE(outcome.Signalled) << path << " ended the reading process";
        return outcome.Output;
    }

    fs::path m_Dir;
};

TEST_F(CsvFileTest, ReadsARegularFileByteForByte)
{
    // The length is given because the text holds a zero byte after "1,a", where a string built
    // from the bare literal would end.
    const std::string bytes("\xEF\xBB\xBFId,Name\r\n1,a\0b\r2,c", 22);
    EXPECT_EQ(CsvFile::Read(Write("Guns.csv", bytes)), bytes);
    EXPECT_EQ(CsvFile::Read(Write("Empty.csv", "")), "");
    fs::create_symlink(m_Dir / "Guns.csv", m_Dir / "Link.csv");
    EXPECT_EQ(CsvFile::Read(m_Dir / "Link.csv"), bytes) << "a link to a regular file is read through";
}

TEST_F(CsvFileTest, RefusesWhatIsNotARegularFileAtOnceNamingThePath)
{
    fs::create_directory(m_Dir / "Folder.csv");
    support::MakeFifo(m_Dir / "Pipe.csv");
    fs::create_symlink("/dev/zero", m_Dir / "Endless.csv");
    struct Case {
        fs::path Path;
        const char* Kind;
    };
    for (const Case& c : {Case{m_Dir / "Folder.csv", "is a folder, not a regular file"},
                          Case{m_Dir / "Pipe.csv", "is a named pipe, not a regular file"},
                          Case{m_Dir / "Endless.csv", "is a device, not a regular file"},
                          Case{"/dev/null", "is a device, not a regular file"}}) {
        const std::string outcome = ReadOutcome(c.Path);
        // For the link to /dev/zero the kind is that of the target, while the path is that of the
        // link, just as the caller passed it.
        EXPECT_EQ(outcome, "cannot read the table file: " + c.Path.string() + " " + c.Kind);
    }
}

TEST_F(CsvFileTest, MissingFileSaysSoWithoutAPath)
{
    EXPECT_EQ(ReadOutcome(m_Dir / "Nothing.csv"), "cannot read the table file");
    EXPECT_EQ(ReadOutcome(m_Dir / "NoFolder" / "Guns.csv"), "cannot read the table file");
}

TEST_F(CsvFileTest, ReadsUpToTheTableCapAndRefusesAByteMore)
{
    const std::uintmax_t cap = CsvUtil::k_MaxTableBytes;
    EXPECT_EQ(ReadOutcome(Sparse("Full.csv", cap)), "read " + std::to_string(cap) + " bytes");
    const fs::path over = Sparse("Over.csv", cap + 1);
    EXPECT_EQ(ReadOutcome(over), "cannot read the table file: " + over.string() + " is " + std::to_string(cap + 1) +
                                     " bytes long; a table holds at most " + std::to_string(cap) + " bytes");
    // The shift is done in a wide type since 50 << 30 does not fit in a 32-bit int.
    const fs::path huge = Sparse("Huge.csv", std::uintmax_t{50} << 30);
    EXPECT_NE(ReadOutcome(huge).find("bytes long; a table holds at most"), std::string::npos)
        << "a 50 GiB file is refused before anything is read";
}

}  // namespace
