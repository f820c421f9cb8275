/*
 * Tests the decoder that turns an encrypted save file back into readable JSON or says why it
 * can't. Decode returns a flag, a text and a list of warnings: the text is the JSON when the flag
 * is set and the reason when it isn't. The file name matters too, because it decides which record
 * the content is checked against; the fixture therefore copies sample files under names chosen by
 * each test. Paths that are not regular files are decoded in a child process, so that a decoder
 * that hangs fails the test instead of stopping the run.
 */
#include "game/data/SaveFileDecoder.h"

#include "tests/game/data/SaveTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"

#include <gtest/gtest.h>

using namespace Tallowgate;

namespace {

class SaveFileDecoderTest : public ::testing::Test {
protected:
    // Separates the content from the name it is decoded under. Overwriting is allowed because a
    // test may put several samples under the same name.
    [[nodiscard]] SaveDecodeResult DecodeAs(const std::string& dataFile, const std::string& fileName) const
    {
        std::filesystem::copy_file(SaveTest::DataFile(dataFile), m_Folder / fileName,
                                   std::filesystem::copy_options::overwrite_existing);
        return SaveFileDecoder::Decode(m_Folder / fileName, m_Settings);
    }

    SaveTest::Folder m_Folder;
    SaveSettings m_Settings = SaveTest::TestSettings();
};

TEST_F(SaveFileDecoderTest, ShowsTheJsonOfASaveFile)
{
    const SaveDecodeResult result = DecodeAs("PlayerSaveData.good.json", "PlayerSaveData.json");
    ASSERT_TRUE(result.Ok) << result.Text;
    // Eighteen characters is the length of the expected start: the brace, the line break, two
    // spaces and the Money member with its comma.
    EXPECT_EQ(result.Text.substr(0, 18), "{\n  \"Money\": 1234,");
    // This name fits no record, and the content still decodes.
    EXPECT_TRUE(DecodeAs("PlayerSaveData.good.json", "copy-of-a-save.txt").Ok);
}

TEST_F(SaveFileDecoderTest, SaysWhyAFileIsNotASaveFile)
{
    // The reasons follow the stages of decoding: length, Base64, decryption, JSON, then the types
    // of the record's members. The wrong-type sample is stored with a suffix after .json and is
    // still checked as a player record.
    const struct {
        const char* DataFile;
        const char* FileName;
        const char* Reason;
    } cases[] = {
        {"PlayerSaveData.cut-short.json", "PlayerSaveData.json", "multiple of four"},
        {"PlayerSaveData.random-bytes.json", "PlayerSaveData.json", "not Base64"},
        {"PlayerSaveData.wrong-key.json", "PlayerSaveData.json", "wrong key"},
        {"PlayerSaveData.bad-json.json", "PlayerSaveData.json", "not JSON"},
        {"PlayerSaveData.wrong-type.json", "PlayerSaveData.json.damaged-1", "PlayerSaveData.Money is string"},
        {"TestSettings.json", "Settings.json", "not Base64"},
    };
    for (const auto& c : cases) {
        const SaveDecodeResult result = DecodeAs(c.DataFile, c.FileName);
        EXPECT_FALSE(result.Ok) << c.DataFile;
        EXPECT_NE(result.Text.find("is not a save file"), std::string::npos) << result.Text;
        // The message has to name the file as well as the reason, so that it is useful on its own.
        EXPECT_NE(result.Text.find(c.FileName), std::string::npos) << result.Text;
        EXPECT_NE(result.Text.find(c.Reason), std::string::npos) << result.Text;
    }
}

TEST_F(SaveFileDecoderTest, AMemberOfTheWrongTypeIsOnlyAProblemForItsRecord)
{
    // The same text is a fine (if odd) JSON object when the file name names no record.
    EXPECT_TRUE(DecodeAs("PlayerSaveData.wrong-type.json", "unknown.json").Ok);
    // A suffix such as .bak doesn't hide the record, so the member types are checked again.
    EXPECT_FALSE(DecodeAs("PlayerSaveData.wrong-type.json", "PlayerSaveData.json.bak").Ok);
}

TEST_F(SaveFileDecoderTest, EmptyAndMissingFilesAreErrors)
{
    SaveTest::WriteBytes(m_Folder / "empty.json", "");
    const SaveDecodeResult empty = SaveFileDecoder::Decode(m_Folder / "empty.json", m_Settings);
    EXPECT_FALSE(empty.Ok);
    EXPECT_NE(empty.Text.find("empty"), std::string::npos);
    const SaveDecodeResult missing = SaveFileDecoder::Decode(m_Folder / "nothing.json", m_Settings);
    EXPECT_FALSE(missing.Ok);
    EXPECT_NE(missing.Text.find("nothing.json"), std::string::npos);
}

TEST(SaveFileDecoderNames, FileNamesNameTheirRecord)
{
    // The name is what stands before .json, without the folder and without anything after it, so
    // SupplySaveData.json.damaged-3 gives SupplySaveData. A name without .json gives an empty
    // string.
    EXPECT_EQ(SaveFileDecoder::RecordNameOf("/x/GunBuildSaveData.json"), "GunBuildSaveData");
    EXPECT_EQ(SaveFileDecoder::RecordNameOf("SupplySaveData.json.damaged-3"), "SupplySaveData");
    EXPECT_EQ(SaveFileDecoder::RecordNameOf("PlayerSaveData.txt"), "");
}

TEST_F(SaveFileDecoderTest, WhatIsNoFileIsReportedAtOnce)
{
    // Opening a FIFO for reading normally waits for a writer, and there is none here; /dev/zero
    // never comes to an end. Both have to be recognised by their type before any reading starts.
    support::MakeFifo(m_Folder / "PlayerSaveData.json");
    std::filesystem::create_directory(m_Folder / "folder");
    const struct {
        std::filesystem::path Path;
        const char* Reason;
    } cases[] = {
        {"/dev/zero", "is a device"},
        {m_Folder / "PlayerSaveData.json", "is a FIFO"},
        {m_Folder / "folder", "is a folder"},
    };
    for (const auto& c : cases) {
        const SaveSettings settings = m_Settings;
        // The child has one second. If it is still running then, Finished is false and the test
        // fails with the path.
        const support::ChildOutcome outcome = support::RunInChild(
            [&c, &settings] {
                const SaveDecodeResult result = SaveFileDecoder::Decode(c.Path, settings);
                // The child's result comes back as text, so the flag is put in front as a word.
                return (result.Ok ? "ok: " : "error: ") + result.Text;
            },
            std::chrono::seconds(1));
        ASSERT_TRUE(outcome.Finished) << c.Path << ": the decoder did not end within a second";
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // output begins with the error, the path and the reason.
        EXPECT_EQ(outcome.Output.rfind("error: '" + c.Path.string() + "' " + c.Reason, 0), 0u) << outcome.Output;
    }
}

TEST_F(SaveFileDecoderTest, ShowsTheJsonAndNamesEveryValueTheGameWouldReadIntoRange)
{
    // Two values a load would change: a negative count, and the position 12 on a grid that ends at
    // 8. Neither makes the file unreadable, so the result is Ok with two warnings.
    const std::string json = R"({"BuyTimes": -2, "GridAttachmentItems": {"12": null}})";
    SaveTest::WriteBytes(m_Folder / "SupplySaveData.json", SimpleAESEncryption::AESEncryption(json, m_Settings));
    const SaveDecodeResult result = SaveFileDecoder::Decode(m_Folder / "SupplySaveData.json", m_Settings);
    ASSERT_TRUE(result.Ok) << result.Text;
    EXPECT_EQ(result.Text, json);  // the file as it is, not as the game would read it
    ASSERT_EQ(result.Warnings.size(), 2u);
    EXPECT_NE(result.Warnings[0].find("SupplySaveData.BuyTimes is -2"), std::string::npos) << result.Warnings[0];
    EXPECT_NE(result.Warnings[1].find(R"(GridAttachmentItems["12"])"), std::string::npos) << result.Warnings[1];
}

}  // namespace
