// The JSON primitives of the save records. Reading is strict: a member of the wrong type, a
// number outside 32 bits or a dictionary key that is not a decimal integer throws
// SaveFormatError naming the place. Writing keeps member order and writes integer keys in
// decimal. The records' members themselves are declared once, in SaveFieldList.
#pragma once

#include "game/data/SaveFormatError.h"
#include "game/data/SaveRule.h"

#include "engine/core/OrderedJson.h"  // Required for: ordered_json keeps the members in file order

#include <optional>
#include <string>
#include <string_view>

namespace Tallowgate {

using SaveJsonValue = nlohmann::ordered_json;

class SaveJson {
public:
    // A 32-bit integer value, or a SaveFormatError naming `where`.
    [[nodiscard]] static int ToInt(const SaveJsonValue& value, const std::string& where);
    // A boolean value, or a SaveFormatError naming `where`.
    [[nodiscard]] static bool ToBool(const SaveJsonValue& value, const std::string& where);
    // A dictionary key in decimal (optional "-", digits) within 32 bits.
    [[nodiscard]] static int ToKey(const std::string& key, const std::string& where);

    // Parses save JSON text; throws SaveFormatError with the parser's message. A member name
    // that appears twice in one object keeps its last value and adds a warning.
    [[nodiscard]] static SaveJsonValue Parse(std::string_view text, SaveWarnings* warnings = nullptr);

    // The file text of a record's JSON: two spaces per level, no trailing line break.
    [[nodiscard]] static std::string Dump(const SaveJsonValue& value);
};

}  // namespace Tallowgate
