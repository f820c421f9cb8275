/*
 * Builds the one-line description of a problem, leaving out unknown parts together with their
 * separators.
 */
#include "game/data/CsvProblem.h"

namespace Tallowgate {

std::string CsvProblem::ToString() const
{
    std::string place;
    auto addPart = [&place](const std::string& part) {
        place += place.empty() ? part : ", " + part;
    };
    if (Line > 0) {
        addPart("line " + std::to_string(Line));
    }
    if (!Column.empty()) {
        // Columns are shown 1-based, the way a spreadsheet user counts them.
        addPart("column " + Column +
                (ColumnPosition >= 0 ? " (" + std::to_string(ColumnPosition + 1) + ")" : ""));
    }
    // The place takes the lead when no file is known; with neither, the message stands alone
    // without a leading colon.
    std::string head = File;
    if (!place.empty()) {
        head = head.empty() ? place : head + ": " + place;
    }
    return head.empty() ? Message : head + ": " + Message;
}

}  // namespace Tallowgate
