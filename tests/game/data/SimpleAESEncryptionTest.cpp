/*
 * Exercises the save cipher and the settings that carry its key and IV. A ciphertext made outside
 * the program pins the format, and round trips then cover the padding lengths. Damaged input must
 * end in a SaveFormatError whose text names the reason, since these tests match on parts of the
 * message. The fixture tests share the test settings, while the later ones bring their own, from
 * literals, the shipped file or files written to a temporary folder.
 */
#include "game/data/SimpleAESEncryption.h"

#include "game/data/SaveFormatError.h"
#include "tests/game/data/SaveTestSupport.h"

#include <gtest/gtest.h>

using Tallowgate::SaveFormatError;
using Tallowgate::SaveSettings;
using Tallowgate::SimpleAESEncryption;

namespace {

// A player record as the store writes it, and its file text under the test key and IV
// (made independently with `openssl enc -aes-256-cbc -base64 -A`).
constexpr const char* k_PlayerJson = "{\n"
                                     "  \"Money\": 1234,\n"
                                     "  \"GameLevel\": 7,\n"
                                     "  \"RegularGameLevel\": 5,\n"
                                     "  \"SpecialGameLevel\": 2,\n"
                                     "  \"MaxCrateLevel\": 6,\n"
                                     "  \"IsSpecialLevel\": false\n"
                                     "}";
// The 136 characters of the record are padded to 144 bytes, nine AES blocks, which make 192 Base64
// characters with no "=" at the end. The tests below that cut or splice this text rely on that.
constexpr const char* k_PlayerBase64 =
    "dPDpZkGxEiK80da5yOECDWATzJbZZF+TGTAO7qa+tN/qjUuaFdZHNEug4TIJfEZkdvouSAeakS7nShLbnyhd64QW8scjfUoyx3lusz"
    "iBjsh/Q3cc9DHIoTxFzT1KtKismOlExbJDEphWlB5QBV5/aP3UtiP6XGBZXp8igPEU0TIyw+6R0UnPtkBHulSxUo4k";

class SimpleAESEncryptionTest : public ::testing::Test {
protected:
    const SaveSettings m_Settings = SaveTest::TestSettings();
};

// Both directions are held against the outside answer, because a round trip alone would also pass
// if both sides shared a mistake. The data file has to match byte for byte, so a newline at its
// end would fail the test.
TEST_F(SimpleAESEncryptionTest, MatchesTheKnownAnswerForOneRecord)
{
    EXPECT_EQ(SimpleAESEncryption::AESEncryption(k_PlayerJson, m_Settings), k_PlayerBase64);
    EXPECT_EQ(SimpleAESEncryption::AESDecryption(k_PlayerBase64, m_Settings), k_PlayerJson);
    EXPECT_EQ(SaveTest::ReadBytes(SaveTest::DataFile("PlayerSaveData.good.json")), k_PlayerBase64);
}

TEST_F(SimpleAESEncryptionTest, RoundTripsEveryPaddingLength)
{
    // Lengths 0 to 48 give one to four cipher blocks, so Base64 ends in "==", "=" and none.
    std::string text;
    // A set, so that the final comparison proves each of the three endings really occurred during
    // the loop.
    std::set<std::size_t> paddings;
    for (int length = 0; length <= 48; ++length) {
        const std::string cipher = SimpleAESEncryption::AESEncryption(text, m_Settings);
        EXPECT_EQ(cipher.find_first_of("\r\n "), std::string::npos);
        // Counts the "=" signs at the end: 24 characters ending in "==" have their last other
        // character at index 21, and 24 - 21 - 1 = 2.
        paddings.insert(cipher.size() - cipher.find_last_not_of('=') - 1);
        EXPECT_EQ(SimpleAESEncryption::AESDecryption(cipher, m_Settings), text) << "length " << length;
        // Grows after the checks, so the pass for a given length works on exactly that many
        // characters, the first on none.
        text += static_cast<char>('a' + length % 26);
    }
    EXPECT_EQ(paddings, (std::set<std::size_t>{0, 1, 2}));
}

TEST_F(SimpleAESEncryptionTest, SkipsWhiteSpaceInsideTheBase64)
{
    std::string spaced = k_PlayerBase64;
    // Index 64 lies between two groups of four characters, while index 10 below falls inside one,
    // so white space must be dropped before the text is grouped.
    spaced.insert(64, "\r\n");
    spaced.insert(10, " \t");
    spaced += "\n";
    EXPECT_EQ(SimpleAESEncryption::AESDecryption(spaced, m_Settings), k_PlayerJson);
}

TEST_F(SimpleAESEncryptionTest, WritesCharactersOutsideAsciiAsQuestionMarks)
{
    // The accented letter is two bytes in UTF-8 and each becomes its own question mark, so the
    // length in bytes stays 4.
    EXPECT_EQ(SimpleAESEncryption::AESDecryption(SimpleAESEncryption::AESEncryption("a\xC3\xA9z", m_Settings), m_Settings), "a??z");
}

TEST_F(SimpleAESEncryptionTest, RejectsTextThatIsNoCipherWithAReason)
{
    const std::string good = k_PlayerBase64;
    // Sound Base64 and whole blocks under another key of valid length, so it passes the earlier
    // checks and fails only at deciphering. Key, IV and text are fixed, which makes the outcome
    // the same on each run.
    const std::string wrongKey = SimpleAESEncryption::AESEncryption(
        k_PlayerJson, SaveSettings{"AnotherKeyAnotherKeyAnotherKey!!", "test iv 16 char."});
    // Each text is built to reach one check: 30 characters are no multiple of four, whereas 40
    // are, but decode to 30 bytes, which is no multiple of 16.
    const struct {
        const char* Name;
        std::string Text;
        const char* Reason;
    } cases[] = {
        {"letter outside the alphabet", good.substr(0, 20) + "-" + good.substr(21), "not Base64"},
        {"cut short", good.substr(0, 30), "multiple of four"},
        {"padding inside", "ab=c" + good, "padding"},
        {"three padding signs", "a===", "padding"},
        {"not whole blocks", good.substr(0, 40), "AES blocks"},
        {"empty", "", "AES blocks"},
        {"wrong key", wrongKey, "decipher"},
    };
    for (const auto& c : cases) {
        try {
            (void)SimpleAESEncryption::AESDecryption(c.Text, m_Settings);
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const SaveFormatError& error) {
            // Looks for a fragment of the message only, so the wording around it may change. An
            // exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << c.Name << ": " << error.what();
        }
    }
}

TEST(SimpleAESEncryptionSettings, RefusesKeysOfTheWrongLength)
{
    EXPECT_THROW(SimpleAESEncryption::RequireUsable({"short", "test iv 16 char."}), SaveFormatError);
    EXPECT_THROW(SimpleAESEncryption::RequireUsable({"TallowgateTestKey-0123456789abcd", "short"}), SaveFormatError);
    // Encryption refuses unusable settings by itself, without a call to RequireUsable before it.
    EXPECT_THROW((void)SimpleAESEncryption::AESEncryption("{}", SaveSettings{}), SaveFormatError);
}

TEST(SimpleAESEncryptionSettings, ShippedSettingsHoldAUsableKeyAndIV)
{
    const SaveSettings shipped =
        SaveSettings::LoadFromFile(std::filesystem::path(TG_SOURCE_ASSETS) / "config/Settings.json");
    // Problem() answers with an empty text when it finds nothing wrong.
    EXPECT_EQ(shipped.Problem(), "");
    EXPECT_EQ(SimpleAESEncryption::AESDecryption(SimpleAESEncryption::AESEncryption("{}", shipped), shipped), "{}");
}

TEST(SimpleAESEncryptionSettings, NamesTheFileAndMemberThatIsWrong)
{
    SaveTest::Folder folder;
    const struct {
        const char* Content;
        const char* Expected;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{\"SaveKey\": 1e400}", "not valid JSON"},  // out of a double's range: must not end the game
        {"{\"SaveIV\": \"test iv 16 char.\"}", "\"SaveKey\""},
        {"{\"SaveKey\": \"TallowgateTestKey-0123456789abcd\", \"SaveIV\": 16}", "\"SaveIV\""},
        {"{\"SaveKey\": \"TallowgateTestKey-0123456789abc\", \"SaveIV\": \"test iv 16 char.\"}", "31 characters"},
    };
    for (const auto& c : cases) {
        // Each pass overwrites the same file, and WriteBytes has closed it by the time it is
        // loaded.
        SaveTest::WriteBytes(folder / "Settings.json", c.Content);
        try {
            (void)SaveSettings::LoadFromFile(folder / "Settings.json");
            ADD_FAILURE() << c.Content;
        } catch (const SaveFormatError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Settings.json"), std::string::npos) << message;
            // The last case has a key one character short, and the message must give the length
            // found, 31.
            EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
        }
    }
}

}  // namespace
