// The key scheme by which one placed object carries the stored data of its parts (a pair
// of gates): each part's keys are written with "_" and the part's index ("Value_0",
// "XMove_1"); the object's own keys stay without a suffix. Keys of their own therefore
// contain no "_".
#pragma once

#include "game/level/SpawnableObjectData.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

class Spawnable;

class CompositeStoredData {
public:
    // The stored data of part `index`, taken out of a composite list.
    struct Part {
        int Index = 0;
        std::vector<SpawnableObjectData> Datas;
    };

    // "key_index".
    [[nodiscard]] static std::string ComposeKey(std::string_view key, int index);
    // Appends the pairs of part `index` to `out` under their composite keys.
    static void AppendPart(std::vector<SpawnableObjectData>& out, const std::vector<SpawnableObjectData>& part,
                           int index);
    // The composite list of an object: its own pairs, then every part's in part order.
    [[nodiscard]] static std::vector<SpawnableObjectData> Write(std::vector<SpawnableObjectData> own,
                                                                std::span<const Spawnable* const> parts);

    // Groups the pairs whose key splits at "_" into exactly two pieces by the index after
    // it, in the order the indices first appear; other keys (the object's own, and keys with
    // more than one "_") are left out. Throws a StoredDataError naming `object` when an
    // index is not a decimal whole number.
    [[nodiscard]] static std::vector<Part> SplitParts(const std::vector<SpawnableObjectData>& datas,
                                                      std::string_view object);
    // Passes each group to the part of its index; groups without such a part are ignored.
    static void ApplyParts(const std::vector<SpawnableObjectData>& datas, std::span<Spawnable* const> parts,
                           std::string_view object);
};

}  // namespace Tallowgate
