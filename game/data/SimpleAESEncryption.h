// The cipher of the save files: AES-256 in CBC mode with PKCS#7 padding, carried as one
// line of standard Base64. The key and IV are the game's settings (SaveSettings), owned by
// the world and handed to each save store; nothing here keeps them.
#pragma once

#include "game/data/SaveSettings.h"

#include <string>
#include <string_view>

namespace Tallowgate {

class SimpleAESEncryption {
public:
    // Throws SaveFormatError when the settings do not have the lengths AES-256 needs.
    static void RequireUsable(const SaveSettings& settings);

    // JSON text in, Base64 ciphertext out, with the key and IV of `settings`. A character
    // outside ASCII is enciphered as "?". Throws SaveFormatError when they are not usable.
    [[nodiscard]] static std::string AESEncryption(std::string_view inputData, const SaveSettings& settings);

    // Base64 ciphertext in (white space skipped), JSON text out, with the key and IV of
    // `settings`. Bytes outside ASCII read as "?". Throws SaveFormatError naming what failed:
    // the Base64, the block length, or the padding (a wrong key or damaged text).
    [[nodiscard]] static std::string AESDecryption(std::string_view inputData, const SaveSettings& settings);

private:
    [[nodiscard]] static std::string EncodeBase64(std::string_view bytes);
    [[nodiscard]] static std::string DecodeBase64(std::string_view text);
    [[nodiscard]] static std::string Cipher(std::string_view input, const SaveSettings& settings, bool encrypt);
};

}  // namespace Tallowgate
