// The valid range of one saved member, written next to its name in the record's field list.
// A value outside it is read into it with one warning naming the member, so one bad number
// never costs the player the rest of the file.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

// Warnings met while reading a save, each naming the member ("PlayerSaveData.Money is -5, ...").
using SaveWarnings = std::vector<std::string>;

// Where a value being read sits, the key of the dictionary entry it belongs to (if any),
// and where warnings go (may be null: not collected).
struct SaveReadContext {
    std::string Where;
    std::optional<int> Key;
    SaveWarnings* Warnings = nullptr;

    [[nodiscard]] SaveReadContext Member(std::string_view name) const { return {Where + "." + std::string(name), Key, Warnings}; }
    void Warn(std::string warning) const;
};

struct SaveRule {
    static constexpr int k_Lowest = std::numeric_limits<int>::min();
    static constexpr int k_Highest = std::numeric_limits<int>::max();

    int Min = k_Lowest;
    int Max = k_Highest;
    bool EqualsItsKey = false;  // the member repeats the key of its dictionary entry
    int KeyMin = k_Lowest;      // a dictionary's keys: an entry keyed outside is left out
    int KeyMax = k_Highest;
    std::string_view OutsideKeysMean = "left out";

    [[nodiscard]] static constexpr SaveRule AtLeast(int min) { return SaveRule{.Min = min}; }
    [[nodiscard]] static constexpr SaveRule ItsKey() { return SaveRule{.EqualsItsKey = true}; }
    [[nodiscard]] static constexpr SaveRule KeysBetween(int min, int max, std::string_view outsideMeans)
    {
        return SaveRule{.KeyMin = min, .KeyMax = max, .OutsideKeysMean = outsideMeans};
    }

    // `value` read into the range (warned when it had to move).
    [[nodiscard]] int Apply(int value, const SaveReadContext& context) const;
    // True when dictionary key `key` is allowed; otherwise warns that the entry is left out.
    [[nodiscard]] bool AllowsKey(int key, const SaveReadContext& entry) const;
};

}  // namespace Tallowgate
