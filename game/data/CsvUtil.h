// Reads the text of a CSV balance table into a list of records. The first line names the
// columns; each later line becomes one record whose members are filled from the cells of
// the columns they declared (CsvColumns). Numbers are read in the invariant format.
#pragma once

#include "game/data/CsvColumns.h"
#include "game/data/CsvError.h"
#include "game/data/CsvLineReader.h"
#include "game/data/CsvProblem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CsvUtil {
public:
    // One mapped header column: its name (white space removed) and its 0-based position.
    struct ColumnEntry {
        std::string Name;
        int Position = 0;
    };
    // Column names in the order they were first seen; a repeated name takes the later position.
    using ColumnMap = std::vector<ColumnEntry>;

    // What a load noticed besides its records, for the content check.
    struct Diagnostics {
        std::vector<Tallowgate::CsvProblem> Warnings;  // strict-mode "not enough fields", one per column
        std::vector<int> RecordLines;                  // the file line of each returned record
    };

    // Reads all of `text` (header, then one record per line, file order). Throws
    // Tallowgate::CsvError, naming line, column and expected type, when a cell does not
    // convert or the text has no line at all; no list is returned then.
    template <typename T>
    [[nodiscard]] static std::vector<T> LoadObjects(std::string_view text, bool strict,
                                                    Diagnostics* diagnostics = nullptr);

    // Maps the header's column names to their positions; "#" columns are skipped but counted.
    [[nodiscard]] static ColumnMap ParseHeader(std::string_view header);

    // The cells of one line, in order (see the splitting rules in CsvUtil.cpp).
    [[nodiscard]] static std::vector<std::string> EnumerateCsvLine(std::string_view line);

    // Fills `dest` from `line`; true when at least one member was set. In strict mode a
    // mapped column beyond the line's last cell logs one warning.
    template <typename T>
    static bool ParseLineToObject(std::string_view line, const ColumnMap& map,
                                  const Tallowgate::CsvColumns<T>& columns, T& dest, bool strict,
                                  int lineNumber = 0, Diagnostics* diagnostics = nullptr);

    // Sets the member declared under `fieldName` (letter case ignored) from `val`; true if
    // one was set. An unknown name sets nothing and says nothing.
    template <typename T>
    static bool SetField(std::string_view fieldName, const std::string& val,
                         const Tallowgate::CsvColumns<T>& columns, T& dest);

    // Converts a cell to `V` (std::int32_t, float or std::string); throws CsvError naming
    // the text and the type when it does not convert.
    template <typename V>
    [[nodiscard]] static V ParseString(std::string_view strValue);

    // Optional sign and decimal digits (leading zeros stay decimal), or hexadecimal digits
    // after "#", "0x" or "&h"; white space around the number is ignored.
    [[nodiscard]] static std::int32_t ParseInt32(std::string_view strValue);
    // Optional sign, digits, "." and exponent; no "inf", "nan", hexadecimal or group separators.
    [[nodiscard]] static float ParseFloat(std::string_view strValue);

    // The text without any white-space character (ASCII and the Unicode spaces, in UTF-8).
    [[nodiscard]] static std::string RemoveSpaces(std::string_view strValue);
    // The text without white space at either end (same set as RemoveSpaces).
    [[nodiscard]] static std::string_view Trim(std::string_view strValue);

private:
    static void WarnNotEnoughFields(std::string_view line, int lineNumber, const ColumnEntry& entry,
                                    Diagnostics* diagnostics);
};

// ---------------------------------------------------------------------------------------
// Templates

template <typename T>
std::vector<T> CsvUtil::LoadObjects(std::string_view text, bool strict, Diagnostics* diagnostics)
{
    Tallowgate::CsvLineReader reader(text);
    std::string_view line;
    if (!reader.ReadLine(line)) {
        throw Tallowgate::CsvError({.Message = "the table is empty: expected a header line"});
    }
    const ColumnMap map = ParseHeader(line);
    const auto& columns = Tallowgate::CsvColumns<T>::Of();
    std::vector<T> records;
    while (reader.ReadLine(line)) {
        T record{};
        try {
            if (!ParseLineToObject(line, map, columns, record, strict, reader.LineNumber(), diagnostics)) {
                continue;
            }
        } catch (Tallowgate::CsvError& error) {
            error.SetLine(reader.LineNumber());
            throw;
        }
        records.push_back(std::move(record));
        if (diagnostics != nullptr) {
            diagnostics->RecordLines.push_back(reader.LineNumber());
        }
    }
    return records;
}

template <typename T>
bool CsvUtil::ParseLineToObject(std::string_view line, const ColumnMap& map,
                                const Tallowgate::CsvColumns<T>& columns, T& dest, bool strict,
                                int lineNumber, Diagnostics* diagnostics)
{
    const std::vector<std::string> cells = EnumerateCsvLine(line);
    bool anySet = false;
    for (const ColumnEntry& entry : map) {
        if (entry.Position >= static_cast<int>(cells.size())) {
            if (strict) {
                WarnNotEnoughFields(line, lineNumber, entry, diagnostics);
            }
            continue;
        }
        try {
            anySet = SetField(entry.Name, cells[static_cast<std::size_t>(entry.Position)], columns, dest) || anySet;
        } catch (Tallowgate::CsvError& error) {
            error.SetColumn(entry.Name, entry.Position);
            throw;
        }
    }
    return anySet;
}

template <typename T>
bool CsvUtil::SetField(std::string_view fieldName, const std::string& val,
                       const Tallowgate::CsvColumns<T>& columns, T& dest)
{
    const auto* column = columns.Find(fieldName);
    if (column == nullptr) {
        return false;
    }
    std::visit(
        [&](auto member) {
            using V = std::remove_reference_t<decltype(dest.*member)>;
            dest.*member = ParseString<V>(val);
        },
        column->Target);
    return true;
}

template <typename V>
V CsvUtil::ParseString(std::string_view strValue)
{
    if constexpr (std::is_same_v<V, std::string>) {
        return std::string(strValue);
    } else if constexpr (std::is_same_v<V, std::int32_t>) {
        return ParseInt32(strValue);
    } else {
        static_assert(std::is_same_v<V, float>, "CSV members are strings, 32-bit integers or floats");
        return ParseFloat(strValue);
    }
}
