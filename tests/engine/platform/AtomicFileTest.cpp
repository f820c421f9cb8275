/*
 * Exercises writing, reading back, copying and moving aside on real files. Each test gets its own
 * new folder under the system's temporary directory, removed again afterwards, so a test's files
 * can't disturb another's entry count. Results are judged by reading contents back and by counting
 * folder entries, which would expose a leftover temporary file. Failures are provoked with paths
 * that can't be used, and must come back as a result whose Ok is false.
 */
#include "engine/core/AtomicFile.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X's in place, so it needs a mutable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "tallowgate-file-XXXXXX").string();
        m_Folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    [[nodiscard]] std::string Read(const std::string& name) const
    {
        std::string content;
        EXPECT_TRUE(engine::AtomicFile::ReadAll(m_Folder / name, content).Ok) << name;
        return content;
    }
    [[nodiscard]] std::size_t FileCount() const
    {
        // The empty braces become the end iterator. Subfolders count as entries too.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_Folder), {}));
    }

    std::filesystem::path m_Folder;
};

TEST_F(AtomicFileTest, WriteCreatesAndReplacesWithoutLeavingTheTemporaryFile)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "first").Ok);
    // The explicit length keeps the null inside the text: seven bytes go in, and code that stopped
    // at the null would give back just "se".
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", std::string("se\0cond", 7)).Ok);
    EXPECT_EQ(Read("a.txt"), std::string("se\0cond", 7));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(engine::AtomicFile::Write(m_Folder / "a.txt", "old").Ok);
    std::filesystem::create_directory(m_Folder / "a.txt.tmp");  // the temporary file cannot be made
    const engine::FileResult result = engine::AtomicFile::Write(m_Folder / "a.txt", "new");
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Error.find("a.txt.tmp"), std::string::npos) << result.Error;
    EXPECT_EQ(Read("a.txt"), "old");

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
    // The copy already exists here, so this call has to replace it instead of failing.
    ASSERT_TRUE(engine::AtomicFile::KeepCopy(m_Folder / "a.txt", m_Folder / "a.bak").Ok);
    EXPECT_EQ(Read("a.bak"), "two");
    EXPECT_EQ(Read("a.txt"), "two");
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
    // a.txt.old-1 is taken by now, so the number goes up to 2 and the first file keeps "one".
    ASSERT_TRUE(engine::AtomicFile::MoveAside(m_Folder / "a.txt", ".old", second).Ok);
    EXPECT_EQ(first.filename(), "a.txt.old-1");
    EXPECT_EQ(second.filename(), "a.txt.old-2");
    EXPECT_EQ(Read("a.txt.old-1"), "one");
    EXPECT_EQ(Read("a.txt.old-2"), "two");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "a.txt"));
}

}  // namespace
