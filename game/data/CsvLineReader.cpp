/*
 * Walks a position through the text and hands out views into it, so nothing is copied.
 */
#include "game/data/CsvLineReader.h"

namespace Tallowgate {

namespace {
constexpr std::string_view k_Utf8ByteOrderMark = "\xEF\xBB\xBF";
}

CsvLineReader::CsvLineReader(std::string_view text) : m_Text(text)
{
    // substr clamps to the text's length, so a text shorter than the mark is compared without
    // harm.
    if (m_Text.substr(0, k_Utf8ByteOrderMark.size()) == k_Utf8ByteOrderMark) {
        m_Position = k_Utf8ByteOrderMark.size();
    }
}

bool CsvLineReader::ReadLine(std::string_view& line)
{
    if (m_Position >= m_Text.size()) {
        return false;
    }
    const std::size_t end = m_Text.find_first_of("\r\n", m_Position);
    if (end == std::string_view::npos) {
        line = m_Text.substr(m_Position);
        m_Position = m_Text.size();
    } else {
        line = m_Text.substr(m_Position, end - m_Position);
        // In "a\r\nb" the break at 1 moves the position to 3; "\n\r" counts as two breaks.
        const bool crlf = m_Text[end] == '\r' && end + 1 < m_Text.size() && m_Text[end + 1] == '\n';
        m_Position = end + (crlf ? 2 : 1);
    }
    ++m_LineNumber;
    return true;
}

}  // namespace Tallowgate
