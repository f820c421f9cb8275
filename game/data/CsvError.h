// The failure that ends a CSV load: a cell that does not convert to its member's type, or a
// table without a header line. It carries the place so that callers can name it.
#pragma once

#include "game/data/CsvProblem.h"

#include <stdexcept>
#include <string>

namespace Tallowgate {

class CsvError : public std::runtime_error {
public:
    explicit CsvError(CsvProblem problem);

    // Where the load stopped and what was expected there.
    [[nodiscard]] const CsvProblem& Problem() const { return m_Problem; }
    // The whole description, place included (kept in step with Problem()).
    [[nodiscard]] const char* what() const noexcept override { return m_What.c_str(); }

    // The reader fills the place in as the error travels out of a cell, a line, a file.
    void SetColumn(const std::string& name, int position);
    void SetLine(int line);
    void SetFile(const std::string& file);

private:
    CsvProblem m_Problem;
    std::string m_What;
};

}  // namespace Tallowgate
