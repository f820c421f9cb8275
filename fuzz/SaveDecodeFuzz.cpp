// Fuzzes the save decoder. The first byte picks the layer: 0 feeds the bytes as a save file's
// text (Base64, cipher, JSON, record), 1 as the deciphered JSON (record readers, then a
// write and re-read that must give the same record), 2 as plaintext that is enciphered and
// must decipher to itself. Nothing may crash, leak or read out of bounds.
#include "game/data/SaveFileDecoder.h"
#include "game/data/SaveStore.h"

#include <spdlog/spdlog.h>  // Required for: a silent log while fuzzing

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace Tallowgate;

namespace {

const SaveSettings& Settings()
{
    static const SaveSettings settings = [] {
        SaveSettings loaded = SaveSettings::LoadFromFile(std::string(TG_SOURCE_ASSETS) + "/config/Settings.json");
        SimpleAESEncryption::RequireUsable(loaded);
        spdlog::set_level(spdlog::level::off);
        return loaded;
    }();
    return settings;
}

template <class T>
void ReadAndRewrite(std::string_view json)
{
    T record;
    try {
        record = T::FromJson(SaveJson::Parse(json));
    } catch (const std::exception&) {
        return;
    }
    if (!(T::FromJson(SaveJson::Parse(SaveJson::Dump(record.ToJson()))) == record)) {
        __builtin_trap();  // a record that does not survive its own file
    }
}

template <class T>
void DecodeFileText(std::string_view text)
{
    try {
        (void)SaveStore::DecodeRecord<T>(text, Settings());
    } catch (const std::exception&) {
    }
}

void DecodeAll(std::string_view text)
{
    (void)SaveFileDecoder::DecodeText(text, "PlayerSaveData", Settings());
    DecodeFileText<PlayerSaveData>(text);
    DecodeFileText<GunBuildSaveData>(text);
    DecodeFileText<SupplySaveData>(text);
}

void RoundTripCipher(std::string_view plain)
{
    const std::string cipher = SimpleAESEncryption::AESEncryption(plain, Settings());
    const std::string back = SimpleAESEncryption::AESDecryption(cipher, Settings());
    if (back.size() != plain.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const bool ascii = static_cast<unsigned char>(plain[i]) < 0x80;
        if (back[i] != (ascii ? plain[i] : '?')) {
            __builtin_trap();
        }
    }
    DecodeAll(cipher);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)Settings();
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        DecodeAll(rest);
        break;
    case 1:
        ReadAndRewrite<PlayerSaveData>(rest);
        ReadAndRewrite<GunBuildSaveData>(rest);
        ReadAndRewrite<SupplySaveData>(rest);
        break;
    default:
        RoundTripCipher(rest);
        break;
    }
    return 0;
}
