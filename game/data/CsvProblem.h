// One thing wrong with a balance table: where it is (file, line, column) and what was
// expected there. The table loaders log these and the content check lists them.
#pragma once

#include <string>

namespace Tallowgate {

struct CsvProblem {
    std::string File{};       // resource or file name; empty when the reader does not know it
    int Line = 0;             // 1-based line in the file (the header is line 1); 0 when none
    std::string Column{};     // column name as mapped (white space removed); empty when none
    int ColumnPosition = -1;  // 0-based position of the column in the header; -1 when none
    std::string Message{};    // what was expected or what is wrong
    bool EndedLoad = false;   // the table could not be read at all (as opposed to a warning)

    // "GameData/Guns: line 3, column BaseDamage (4): expected ..." with the parts that are known.
    [[nodiscard]] std::string ToString() const;
};

}  // namespace Tallowgate
