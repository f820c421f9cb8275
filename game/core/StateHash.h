// Short fingerprints of where a game stands, for telling two play-throughs apart: the saved
// records, the world (money, level, current gun, fitted levels, merge grid, where the live
// objects stand) and a content folder. Two games that took the same seed, the same content
// and the same pointer input give the same fingerprints; anything that changes the outcome
// changes them.
//
// A fingerprint is the first 16 hexadecimal digits of a SHA-256 digest over pieces added in
// a fixed order, each with its length, so "ab"+"c" and "a"+"bc" differ. Positions are rounded
// to thousandths of a unit: finer than anything a player sees, coarse enough to read the same
// where a -0 and a 0 meet.
#pragma once

#include <glm/glm.hpp>  // Required for: positions

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace Tallowgate {

struct SaveSettings;

class StateHash {
public:
    StateHash();
    ~StateHash();
    StateHash(const StateHash&) = delete;
    StateHash& operator=(const StateHash&) = delete;

    void Add(std::string_view bytes);
    void Add(std::int64_t number);
    // Rounded to thousandths; a value that is not finite counts as its own marker.
    void Add(float value);
    void Add(glm::vec3 position);
    // The fingerprint of everything added so far (adding more afterwards goes on from there).
    [[nodiscard]] std::string Hex() const;

    // The save records in `dataFolder`, each decoded with the key and IV of the content
    // folder `assets` and written with its members sorted; a missing file and a file that
    // does not decode (its bytes then count) are told apart from every record.
    [[nodiscard]] static std::string OfSaves(const std::filesystem::path& dataFolder, const std::filesystem::path& assets);
    // Every regular file under `folder` (names relative to it, sorted byte by byte, with
    // their bytes): the same content gives the same fingerprint on every machine.
    [[nodiscard]] static std::string OfFolder(const std::filesystem::path& folder);
    // The saved records of the world's data folder and the world's own state.
    [[nodiscard]] static std::string OfWorld(engine::World& world);

private:
    void AddFile(const std::filesystem::path& file);
    void AddSaves(const std::filesystem::path& dataFolder, const SaveSettings& settings);
    void AddGame(engine::World& world);
    void AddObjects(const engine::World& world);

    struct Digest;
    std::unique_ptr<Digest> m_Digest;
};

}  // namespace Tallowgate
