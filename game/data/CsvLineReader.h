// Splits the bytes of a text resource into lines the way a text reader does: a line ends
// at a line feed, a carriage return, or the two together; a UTF-8 byte-order mark at the
// start is dropped; a last line without a break still counts, a final break adds none.
#pragma once

#include <string_view>

namespace Tallowgate {

class CsvLineReader {
public:
    // Reads from `text`, which must outlive the reader.
    explicit CsvLineReader(std::string_view text);

    // Puts the next line (without its break) into `line`; false at the end of the text.
    bool ReadLine(std::string_view& line);
    // 1-based number of the line last read; 0 before the first.
    [[nodiscard]] int LineNumber() const { return m_LineNumber; }

private:
    std::string_view m_Text;
    std::size_t m_Position = 0;
    int m_LineNumber = 0;
};

}  // namespace Tallowgate
