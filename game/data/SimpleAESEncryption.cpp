// AES-256-CBC and Base64 through OpenSSL's EVP interface; nothing here is hand-rolled.
#include "game/data/SimpleAESEncryption.h"

#include "game/data/SaveFormatError.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>  // Required for: EVP cipher, EVP_EncodeBlock, EVP_DecodeUpdate/Final

namespace Tallowgate {

namespace {

// AES works in blocks of 16 bytes whatever the key length. The size serves both to reject partial
// blocks and to leave room for padding.
constexpr int k_BlockSize = 16;
// Save texts are a few kilobytes; anything near the limits of OpenSSL's int lengths is refused.
constexpr std::size_t k_MaxTextSize = std::size_t{1} << 26;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using EncodeContext = std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)>;

bool IsBase64Space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// "=" is left out because it is valid just as padding at the end; CompactBase64 checks its place
// separately.
bool IsBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The text without white space, checked against the alphabet and the "=" padding rules,
// so that EVP never sees its own extensions (such as "-" ending the data).
std::string CompactBase64(std::string_view text)
{
    // The limit is 2^26 = 67,108,864 bytes, which keeps the later casts from size_t to int in
    // range.
    if (text.size() > k_MaxTextSize) {
        throw SaveFormatError("the Base64 text is " + std::to_string(text.size()) + " bytes, too long for a save");
    }
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (IsBase64Space(c)) {
            continue;
        }
        if (!IsBase64Letter(c) && c != '=') {
            throw SaveFormatError("the text is not Base64 (character code " +
                                  std::to_string(static_cast<unsigned char>(c)) + ")");
        }
        compact += c;
    }
    // White space is already gone, so "QUJD" with a line break after it counts as 4 and passes,
    // while unpadded text such as "QQ" is refused.
    if (compact.size() % 4 != 0) {
        throw SaveFormatError("the Base64 text has " + std::to_string(compact.size()) +
                              " characters, not a multiple of four");
    }
    // For "QQ==" the last other character is at 1, so the padding is 4 - 2 = 2. For "====" nothing
    // is found, npos + 1 wraps to 0 and the padding is 4, which is refused below.
    const std::size_t padding = compact.size() - std::min(compact.size(), compact.find_last_not_of('=') + 1);
    // The second test finds "=" before the tail: "Q=Q=" has padding 1, but its first "=" is at 1,
    // before 3. Without any "=", find returns npos, which is not smaller.
    if (padding > 2 || compact.find('=') < compact.size() - padding) {
        throw SaveFormatError("the Base64 text has \"=\" padding in the wrong place");
    }
    return compact;
}

// Bytes outside ASCII stand as "?", as the save text is ASCII by definition.
std::string AsAscii(std::string_view bytes)
{
    std::string text(bytes);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = '?';
        }
    }
    return text;
}

}  // namespace

// This is the same test that Cipher makes, with the same message, for callers that have settings
// but no text yet.
void SimpleAESEncryption::RequireUsable(const SaveSettings& settings)
{
    if (const std::string problem = settings.Problem(); !problem.empty()) {
        throw SaveFormatError("save cipher settings rejected: " + problem);
    }
}

std::string SimpleAESEncryption::AESEncryption(std::string_view inputData, const SaveSettings& settings)
{
    return EncodeBase64(Cipher(AsAscii(inputData), settings, true));
}

std::string SimpleAESEncryption::AESDecryption(std::string_view inputData, const SaveSettings& settings)
{
    const std::string cipherText = DecodeBase64(inputData);
    // Padding makes even an empty text one full block when enciphered, so 0 bytes cannot be a
    // result of AESEncryption; nor can 24, which is one and a half blocks.
    if (cipherText.empty() || cipherText.size() % k_BlockSize != 0) {
        throw SaveFormatError("the cipher text is " + std::to_string(cipherText.size()) +
                              " bytes, not a whole number of AES blocks");
    }
    return AsAscii(Cipher(cipherText, settings, false));
}

std::string SimpleAESEncryption::EncodeBase64(std::string_view bytes)
{
    // EVP_EncodeBlock writes one line without breaks, padded with "=", plus a terminator.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    // For 16 bytes the buffer is 4 * 6 + 1 = 25 long and the call returns 24, which leaves out the
    // terminator; the resize cuts it off.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string SimpleAESEncryption::DecodeBase64(std::string_view text)
{
    const std::string compact = CompactBase64(text);
    // EVP_DecodeUpdate/Final drop the bytes that the "=" padding stands for.
    std::string bytes(compact.size() / 4 * 3 + 3, '\0');
    EncodeContext context(EVP_ENCODE_CTX_new(), &EVP_ENCODE_CTX_free);
    if (!context) {
        throw SaveFormatError("out of memory for the Base64 decoder");
    }
    EVP_DecodeInit(context.get());
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    int updateLength = 0;
    int finalLength = 0;
    const int update = EVP_DecodeUpdate(context.get(), out, &updateLength,
                                        reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    // EVP_DecodeUpdate returns 0 or 1 on success, 0 meaning the end of the data was seen, so a
    // negative result alone is a failure. The final step writes behind what the update wrote.
    if (update < 0 || EVP_DecodeFinal(context.get(), out + updateLength, &finalLength) != 1) {
        throw SaveFormatError("the Base64 text does not decode");
    }
    // "QQ==" gets a buffer of 1 * 3 + 3 = 6 bytes but decodes to one, so the text is cut to the
    // lengths reported.
    bytes.resize(static_cast<std::size_t>(updateLength + finalLength));
    return bytes;
}

std::string SimpleAESEncryption::Cipher(std::string_view input, const SaveSettings& settings, bool encrypt)
{
    if (input.size() > k_MaxTextSize) {
        throw SaveFormatError("the text is " + std::to_string(input.size()) + " bytes, too long for a save");
    }
    // This must come before the key and IV are used: OpenSSL receives bare pointers and reads 32
    // and 16 bytes from them, past the end of any shorter string.
    if (const std::string problem = settings.Problem(); !problem.empty()) {
        throw SaveFormatError("save cipher settings rejected: " + problem);
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* key = reinterpret_cast<const unsigned char*>(settings.SaveKey.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(settings.SaveIV.data());
    // The last argument picks the direction, so the same update and final calls serve both. The
    // null test comes first because the setup needs a context.
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) {
        throw SaveFormatError("the AES cipher cannot be set up");
    }
    // Padding adds 1 to 16 bytes when enciphering: 20 bytes become 32, and 32 become 48, which
    // fills this buffer exactly.
    std::string output(input.size() + k_BlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int updateLength = 0;
    int finalLength = 0;
    if (EVP_CipherUpdate(context.get(), out, &updateLength, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        throw SaveFormatError("the AES cipher failed");
    }
    // Enciphering writes the padded last block here; deciphering checks the padding and removes
    // it, so damage may show up at this step after the update has succeeded.
    if (EVP_CipherFinal_ex(context.get(), out + updateLength, &finalLength) != 1) {
        throw SaveFormatError("the cipher text does not decipher (wrong key or damaged text: bad padding)");
    }
    // Deciphered text is shorter than its input by the padding removed, so the buffer is cut to
    // what both calls wrote.
    output.resize(static_cast<std::size_t>(updateLength + finalLength));
    return output;
}

}  // namespace Tallowgate
