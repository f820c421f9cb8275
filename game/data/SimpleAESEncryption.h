// The cipher of the save files: AES-256 in CBC mode with PKCS#7 padding, carried as one
// line of standard Base64. The key and IV are the game's settings (SaveSettings), set once
// at start with Configure; the same values serve every file and every write.
#pragma once

#include "game/data/SaveSettings.h"

#include <string>
#include <string_view>

namespace Tallowgate {

class SimpleAESEncryption {
public:
    // Sets the key and IV used by the one-argument calls; throws SaveFormatError when the
    // settings do not have the lengths AES-256 needs.
    static void Configure(const SaveSettings& settings);

    // Forgets the key and IV (before switching to another content folder).
    static void Clear();

    // True once Configure has succeeded.
    [[nodiscard]] static bool IsConfigured();

    // JSON text in, Base64 ciphertext out, with the configured key and IV. A character
    // outside ASCII is enciphered as "?". Throws SaveFormatError when not configured.
    [[nodiscard]] static std::string AESEncryption(std::string_view inputData);

    // Base64 ciphertext in (white space skipped), JSON text out, with the configured key and
    // IV. Bytes outside ASCII read as "?". Throws SaveFormatError naming what failed: the
    // Base64, the block length, or the padding (a wrong key or damaged text).
    [[nodiscard]] static std::string AESDecryption(std::string_view inputData);

    // As above, with the key and IV of `settings` (the save decoding tool uses these).
    [[nodiscard]] static std::string AESEncryption(std::string_view inputData, const SaveSettings& settings);
    [[nodiscard]] static std::string AESDecryption(std::string_view inputData, const SaveSettings& settings);

private:
    [[nodiscard]] static const SaveSettings& Configured();
    [[nodiscard]] static std::string EncodeBase64(std::string_view bytes);
    [[nodiscard]] static std::string DecodeBase64(std::string_view text);
    [[nodiscard]] static std::string Cipher(std::string_view input, const SaveSettings& settings, bool encrypt);

    static SaveSettings s_Settings;
};

}  // namespace Tallowgate
