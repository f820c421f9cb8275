#include "game/data/CsvUtil.h"

#include <spdlog/spdlog.h>  // Required for: the strict-mode warnings

#include <algorithm>
#include <charconv>  // Required for: locale-free number conversion (std::from_chars)
#include <limits>
#include <unordered_map>

using Tallowgate::CsvError;

namespace {

// ---------------------------------------------------------------------------------------
// White space

// Byte length of the white-space character that starts at `pos`, or 0. The set is the
// ASCII one (tab to carriage return, space) plus the Unicode spaces, read as UTF-8.
std::size_t WhiteSpaceLength(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char c = byte(0);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    if (c == 0xC2 && left >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) {
        return 2;  // next line, no-break space
    }
    if (left < 3) {
        return 0;
    }
    const unsigned b1 = byte(1);
    const unsigned b2 = byte(2);
    const bool ogham = c == 0xE1 && b1 == 0x9A && b2 == 0x80;                            // U+1680
    const bool enQuadToHairSpace = c == 0xE2 && b1 == 0x80 && b2 >= 0x80 && b2 <= 0x8A;  // U+2000-200A
    const bool lineOrNarrowSpace = c == 0xE2 && b1 == 0x80 && (b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF);
    const bool mathSpace = c == 0xE2 && b1 == 0x81 && b2 == 0x9F;                        // U+205F
    const bool ideographic = c == 0xE3 && b1 == 0x80 && b2 == 0x80;                      // U+3000
    return (ogham || enQuadToHairSpace || lineOrNarrowSpace || mathSpace || ideographic) ? 3 : 0;
}

// Numbers allow only the ASCII white space around them, as the invariant number format does.
bool IsNumberSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimNumberSpace(std::string_view text)
{
    while (!text.empty() && IsNumberSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsNumberSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllOf(std::string_view text, bool (*test)(char))
{
    for (char c : text) {
        if (!test(c)) {
            return false;
        }
    }
    return true;
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

[[noreturn]] void ThrowNotConvertible(std::string_view text, const char* type, const char* why = nullptr)
{
    std::string message = "expected " + std::string(type) + ", found '" + std::string(text) + "'";
    if (why != nullptr) {
        message += std::string(" (") + why + ")";
    }
    throw CsvError({.Message = std::move(message)});
}

// A bound as plain digits ("1000000000", "0.5"), whatever the locale.
std::string FixedNumber(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

constexpr const char* k_Int32Name = "a 32-bit integer";
constexpr const char* k_FloatName = "a 32-bit float";

// True when `text` starts with a hexadecimal prefix ("#", "0x", "&h"); `digits` is what follows.
bool SplitHexPrefix(std::string_view text, std::string_view& digits)
{
    if (!text.empty() && text[0] == '#') {
        digits = text.substr(1);
        return true;
    }
    if (text.size() >= 2 && ((text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ||
                             (text[0] == '&' && (text[1] == 'h' || text[1] == 'H')))) {
        digits = text.substr(2);
        return true;
    }
    return false;
}

// The decimal float grammar: [sign] (digits [. digits] | . digits) [e [sign] digits].
bool IsDecimalFloat(std::string_view text)
{
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t from) {
        std::size_t end = from;
        while (end < text.size() && IsDigit(text[end])) {
            ++end;
        }
        return end - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t mantissaDigits = digitsFrom(i);
    i += mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = digitsFrom(i + 1);
        mantissaDigits += fraction;
        i += 1 + fraction;
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent = digitsFrom(i);
        if (exponent == 0) {
            return false;
        }
        i += exponent;
    }
    return i == text.size();
}

// True when a number that did not fit a float failed because it is too close to zero
// (which reads as zero) rather than too large (which is an error).
bool IsBelowSmallestFloat(std::string_view number)
{
    const char* const last = number.data() + number.size();
    double wide = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), last, wide, std::chars_format::general);
    if (ec == std::errc()) {
        return wide > -1.0 && wide < 1.0;
    }
    const std::size_t exponent = number.find_first_of("eE");
    return exponent != std::string_view::npos && number.find('-', exponent) != std::string_view::npos;
}

// The closing quote of a quoted cell opening at `open`, or npos. The inside is walked
// token by token (a plain character or a doubled quote); every token boundary followed by
// a quote may close the cell, and the last one does, giving the longest inside text.
std::size_t FindClosingQuote(std::string_view line, std::size_t open)
{
    std::size_t closing = std::string_view::npos;
    std::size_t i = open + 1;
    while (i < line.size()) {
        if (line[i] != '"') {
            ++i;
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            i += 2;
        } else {
            break;  // a lone quote: nothing inside may pass it
        }
        if (i < line.size() && line[i] == '"') {
            closing = i;
        }
    }
    return closing;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cells and header

// Splitting rules, applied from the start of the line, first match wins, one cell each:
// 1. a comma: an empty cell; the comma is consumed.
// 2. a double quote with a closing quote further on, the text between at least one
//    character long and made of other characters and doubled quotes: the longest such
//    text, doubled quotes left doubled; consumed through the closing quote and one comma.
// 3. otherwise the run up to the next comma (at least one character), and that comma.
// At the end of the line nothing more is emitted: no empty last cell after a final comma.
std::vector<std::string> CsvUtil::EnumerateCsvLine(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t pos = 0;
    const auto consumeComma = [&](std::size_t at) {
        pos = (at < line.size() && line[at] == ',') ? at + 1 : at;
    };
    while (pos < line.size()) {
        if (line[pos] == ',') {
            cells.emplace_back();
            ++pos;
            continue;
        }
        if (line[pos] == '"') {
            const std::size_t closing = FindClosingQuote(line, pos);
            if (closing != std::string_view::npos) {
                cells.emplace_back(line.substr(pos + 1, closing - pos - 1));
                consumeComma(closing + 1);
                continue;
            }
        }
        const std::size_t end = std::min(line.find(',', pos), line.size());
        cells.emplace_back(line.substr(pos, end - pos));
        consumeComma(end);
    }
    return cells;
}

CsvUtil::ColumnMap CsvUtil::ParseHeader(std::string_view header)
{
    ColumnMap map;
    // Where each name already stands in `map`, so that a wide header is mapped in one pass.
    std::unordered_map<std::string, std::size_t> index;
    const std::vector<std::string> cells = EnumerateCsvLine(header);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view trimmed = Trim(cells[i]);
        if (!trimmed.empty() && trimmed.front() == '#') {
            continue;  // a comment column: counted, never read
        }
        std::string name = RemoveSpaces(trimmed);
        const int position = static_cast<int>(i);
        const auto [known, added] = index.try_emplace(name, map.size());
        if (added) {
            map.push_back({std::move(name), position});
        } else {
            map[known->second].Position = position;
        }
    }
    return map;
}

// ---------------------------------------------------------------------------------------
// Caps and warnings

std::string CsvUtil::Excerpt(std::string_view line)
{
    if (line.size() <= k_MaxExcerptBytes) {
        return std::string(line);
    }
    std::size_t cut = k_MaxExcerptBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;  // back to the first byte of a UTF-8 character
    }
    return std::string(line.substr(0, cut)) + "...";
}

void CsvUtil::CheckTableSize(std::string_view text)
{
    if (text.size() > k_MaxTableBytes) {
        throw CsvError({.Message = "the table is " + std::to_string(text.size()) + " bytes long; a table holds at most " +
                                   std::to_string(k_MaxTableBytes) + " bytes (" +
                                   std::to_string(k_MaxTableBytes >> 20) + " MiB)"});
    }
}

void CsvUtil::CheckLineLength(std::string_view line, int lineNumber)
{
    if (line.size() > k_MaxLineBytes) {
        throw CsvError({.Line = lineNumber,
                        .Message = "the line is " + std::to_string(line.size()) + " bytes long; a line holds at most " +
                                   std::to_string(k_MaxLineBytes) + " bytes (" +
                                   std::to_string(k_MaxLineBytes >> 10) + " KiB)"});
    }
}

CsvUtil::ShortLineWarnings::ShortLineWarnings(const ColumnMap& map, std::string_view file, Diagnostics* diagnostics)
    : m_File(file), m_Diagnostics(diagnostics)
{
    m_ByPosition.reserve(map.size());
    for (const ColumnEntry& entry : map) {
        m_ByPosition.push_back(&entry);
    }
    std::sort(m_ByPosition.begin(), m_ByPosition.end(),
              [](const ColumnEntry* a, const ColumnEntry* b) { return a->Position < b->Position; });
}

void CsvUtil::ShortLineWarnings::Check(std::string_view line, int lineNumber, std::size_t cellCount)
{
    // The first mapped column at or past the end of the line, and how many follow it.
    const auto first = std::lower_bound(m_ByPosition.begin(), m_ByPosition.end(), cellCount,
                                        [](const ColumnEntry* e, std::size_t n) {
                                            return static_cast<std::size_t>(e->Position) < n;
                                        });
    if (first == m_ByPosition.end() || ++m_Count > k_MaxWarningsPerTable) {
        return;
    }
    const auto missing = static_cast<std::size_t>(m_ByPosition.end() - first);
    const std::string place = (m_File.empty() ? "" : std::string(m_File) + ", ") + "line " + std::to_string(lineNumber);
    spdlog::warn("CsvUtil: error parsing line '{}': not enough fields ({}: {} of the mapped columns missing)",
                 Excerpt(line), place, missing);
    if (m_Diagnostics != nullptr) {
        std::string message = "not enough fields: the line ends before this column";
        if (missing > 1) {
            message += " (and " + std::to_string(missing - 1) + " more)";
        }
        m_Diagnostics->Warnings.push_back({.Line = lineNumber,
                                           .Column = (*first)->Name,
                                           .ColumnPosition = (*first)->Position,
                                           .Message = std::move(message)});
    }
}

void CsvUtil::ShortLineWarnings::Finish()
{
    const int held = m_Count - k_MaxWarningsPerTable;
    if (held <= 0) {
        return;
    }
    const std::string table = m_File.empty() ? std::string("the table") : std::string(m_File);
    spdlog::warn("CsvUtil: ... and {} more warnings in {}", held, table);
    if (m_Diagnostics != nullptr) {
        m_Diagnostics->Warnings.push_back({.Message = "... and " + std::to_string(held) + " more warnings in this table"});
    }
}

void CsvUtil::ThrowOutOfBounds(std::string_view text, const Tallowgate::CsvBounds& bounds)
{
    throw CsvError({.Message = "expected a value from " + FixedNumber(bounds.Min) + " to " + FixedNumber(bounds.Max) +
                               ", found '" + std::string(text) + "' (out of the column's bounds)"});
}

// ---------------------------------------------------------------------------------------
// Numbers

std::int32_t CsvUtil::ParseInt32(std::string_view strValue)
{
    const std::string_view text = TrimNumberSpace(strValue);
    std::string_view digits;
    if (SplitHexPrefix(text, digits)) {
        if (digits.empty() || !AllOf(digits, IsHexDigit)) {
            ThrowNotConvertible(strValue, k_Int32Name);
        }
        // The hexadecimal forms are magnitudes: anything above the largest 32-bit value is
        // out of range rather than silently turned negative.
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (ec != std::errc() || value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            ThrowNotConvertible(strValue, k_Int32Name, "out of range");
        }
        return static_cast<std::int32_t>(value);
    }
    std::string_view decimal = text;
    const bool negative = !decimal.empty() && decimal.front() == '-';
    if (!decimal.empty() && (decimal.front() == '+' || decimal.front() == '-')) {
        decimal.remove_prefix(1);
    }
    if (decimal.empty() || !AllOf(decimal, IsDigit)) {
        ThrowNotConvertible(strValue, k_Int32Name);
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), magnitude, 10);
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (ec != std::errc() || magnitude > limit) {
        ThrowNotConvertible(strValue, k_Int32Name, "out of range");
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

float CsvUtil::ParseFloat(std::string_view strValue)
{
    const std::string_view text = TrimNumberSpace(strValue);
    if (!IsDecimalFloat(text)) {
        ThrowNotConvertible(strValue, k_FloatName);
    }
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    float value = 0.0f;
    const char* const last = number.data() + number.size();
    const auto [end, ec] = std::from_chars(number.data(), last, value, std::chars_format::general);
    if (ec == std::errc() && end == last) {
        return value;
    }
    if (IsBelowSmallestFloat(number)) {
        return number.front() == '-' ? -0.0f : 0.0f;  // too small to tell from zero: zero
    }
    ThrowNotConvertible(strValue, k_FloatName, "out of range");
}

// ---------------------------------------------------------------------------------------
// White space

std::string CsvUtil::RemoveSpaces(std::string_view strValue)
{
    std::string result;
    result.reserve(strValue.size());
    for (std::size_t pos = 0; pos < strValue.size();) {
        const std::size_t space = WhiteSpaceLength(strValue, pos);
        if (space > 0) {
            pos += space;
        } else {
            result += strValue[pos++];
        }
    }
    return result;
}

std::string_view CsvUtil::Trim(std::string_view strValue)
{
    std::size_t begin = 0;
    while (begin < strValue.size()) {
        const std::size_t space = WhiteSpaceLength(strValue, begin);
        if (space == 0) {
            break;
        }
        begin += space;
    }
    // The end is found walking forwards, which keeps multi-byte spaces whole.
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < strValue.size();) {
        const std::size_t space = WhiteSpaceLength(strValue, pos);
        pos += space > 0 ? space : 1;
        if (space == 0) {
            end = pos;
        }
    }
    return strValue.substr(begin, end - begin);
}
