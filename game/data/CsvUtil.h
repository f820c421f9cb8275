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
    // What one table may hold, so that a damaged file can never flood memory or the log.
    static constexpr std::size_t k_MaxTableBytes = std::size_t{8} << 20;  // 8 MiB; the shipped ones are a few KiB
    static constexpr std::size_t k_MaxLineBytes = std::size_t{64} << 10;  // 64 KiB, header included
    static constexpr std::size_t k_MaxExcerptBytes = 80;                  // of a line quoted in a warning
    static constexpr int k_MaxWarningsPerTable = 20;                       // the rest are only counted

    // One mapped header column: its name (white space removed) and its 0-based position.
    struct ColumnEntry {
        std::string Name;
        int Position = 0;
    };
    // Column names in the order they were first seen; a repeated name takes the later position.
    using ColumnMap = std::vector<ColumnEntry>;

    // What a load noticed besides its records, for the content check.
    struct Diagnostics {
        // Strict mode: one per line that ends before a mapped column, at most
        // k_MaxWarningsPerTable of them, then one saying how many more there were.
        std::vector<Tallowgate::CsvProblem> Warnings;
        std::vector<int> RecordLines;  // the file line of each returned record
    };

    // Reads all of `text` (header, then one record per line, file order). Throws
    // Tallowgate::CsvError, naming line, column and what was expected, when a cell does not
    // convert or lies outside its column's bounds, the text has no line at all, or the text
    // or one of its lines is longer than its cap; no list is returned then. `file` names the
    // table in log lines and errors; it may be empty.
    template <typename T>
    [[nodiscard]] static std::vector<T> LoadObjects(std::string_view text, bool strict,
                                                    Diagnostics* diagnostics = nullptr, std::string_view file = {});

    // Maps the header's column names to their positions; "#" columns are skipped but counted.
    [[nodiscard]] static ColumnMap ParseHeader(std::string_view header);

    // The cells of one line, in order (see the splitting rules in CsvUtil.cpp).
    [[nodiscard]] static std::vector<std::string> EnumerateCsvLine(std::string_view line);

    // Fills `dest` from `line`; true when at least one member was set. In strict mode a line
    // that ends before a mapped column logs one warning.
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

    // At most k_MaxExcerptBytes of `line`, cut on a character boundary and ended by "..." when cut.
    [[nodiscard]] static std::string Excerpt(std::string_view line);

private:
    // A header column joined once per table to the member it fills.
    template <typename T>
    struct BoundColumn {
        const ColumnEntry* Entry;
        const typename Tallowgate::CsvColumns<T>::Column* Column;
    };

    // The "not enough fields" warnings of one table: the first k_MaxWarningsPerTable are
    // logged (and kept in the diagnostics), the rest only counted until Finish.
    class ShortLineWarnings {
    public:
        // `map` must outlive this.
        ShortLineWarnings(const ColumnMap& map, std::string_view file, Diagnostics* diagnostics);
        // Warns when a line of `cellCount` cells ends before a mapped column.
        void Check(std::string_view line, int lineNumber, std::size_t cellCount);
        // Logs (and keeps) how many warnings were held back, if any.
        void Finish();

    private:
        std::vector<const ColumnEntry*> m_ByPosition;  // the mapped columns, by position
        std::string_view m_File;
        Diagnostics* m_Diagnostics;
        int m_Count = 0;
    };

    template <typename T>
    [[nodiscard]] static std::vector<BoundColumn<T>> Bind(const ColumnMap& map,
                                                          const Tallowgate::CsvColumns<T>& columns);
    // Sets every bound member whose cell the line has; true when one was set.
    template <typename T>
    static bool Fill(const std::vector<std::string>& cells, const std::vector<BoundColumn<T>>& bound, T& dest);
    // Converts `val` to the column's member type, checks its bounds and stores it in `dest`.
    template <typename T>
    static void Assign(const typename Tallowgate::CsvColumns<T>::Column& column, const std::string& val, T& dest);

    static void CheckTableSize(std::string_view text);
    static void CheckLineLength(std::string_view line, int lineNumber);
    [[noreturn]] static void ThrowOutOfBounds(std::string_view text, const Tallowgate::CsvBounds& bounds);
};

// ---------------------------------------------------------------------------------------
// Templates

template <typename T>
std::vector<T> CsvUtil::LoadObjects(std::string_view text, bool strict, Diagnostics* diagnostics, std::string_view file)
{
    try {
        CheckTableSize(text);
        Tallowgate::CsvLineReader reader(text);
        std::string_view line;
        if (!reader.ReadLine(line)) {
            throw Tallowgate::CsvError({.Message = "the table is empty: expected a header line"});
        }
        CheckLineLength(line, reader.LineNumber());
        const ColumnMap map = ParseHeader(line);
        const std::vector<BoundColumn<T>> bound = Bind(map, Tallowgate::CsvColumns<T>::Of());
        ShortLineWarnings warnings(map, file, diagnostics);
        std::vector<T> records;
        while (reader.ReadLine(line)) {
            CheckLineLength(line, reader.LineNumber());
            const std::vector<std::string> cells = EnumerateCsvLine(line);
            if (strict) {
                warnings.Check(line, reader.LineNumber(), cells.size());
            }
            T record{};
            try {
                if (!Fill(cells, bound, record)) {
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
        warnings.Finish();
        return records;
    } catch (Tallowgate::CsvError& error) {
        if (!file.empty()) {
            error.SetFile(std::string(file));
        }
        throw;
    }
}

template <typename T>
bool CsvUtil::ParseLineToObject(std::string_view line, const ColumnMap& map,
                                const Tallowgate::CsvColumns<T>& columns, T& dest, bool strict,
                                int lineNumber, Diagnostics* diagnostics)
{
    const std::vector<std::string> cells = EnumerateCsvLine(line);
    if (strict) {
        ShortLineWarnings(map, {}, diagnostics).Check(line, lineNumber, cells.size());
    }
    return Fill(cells, Bind(map, columns), dest);
}

template <typename T>
bool CsvUtil::SetField(std::string_view fieldName, const std::string& val,
                       const Tallowgate::CsvColumns<T>& columns, T& dest)
{
    const auto* column = columns.Find(fieldName);
    if (column == nullptr) {
        return false;
    }
    Assign(*column, val, dest);
    return true;
}

template <typename T>
auto CsvUtil::Bind(const ColumnMap& map, const Tallowgate::CsvColumns<T>& columns) -> std::vector<BoundColumn<T>>
{
    std::vector<BoundColumn<T>> bound;
    for (const ColumnEntry& entry : map) {
        if (const auto* column = columns.Find(entry.Name)) {
            bound.push_back({&entry, column});
        }
    }
    return bound;
}

template <typename T>
bool CsvUtil::Fill(const std::vector<std::string>& cells, const std::vector<BoundColumn<T>>& bound, T& dest)
{
    bool anySet = false;
    for (const BoundColumn<T>& b : bound) {
        const auto position = static_cast<std::size_t>(b.Entry->Position);
        if (position >= cells.size()) {
            continue;
        }
        try {
            Assign(*b.Column, cells[position], dest);
        } catch (Tallowgate::CsvError& error) {
            error.SetColumn(b.Entry->Name, b.Entry->Position);
            throw;
        }
        anySet = true;
    }
    return anySet;
}

template <typename T>
void CsvUtil::Assign(const typename Tallowgate::CsvColumns<T>::Column& column, const std::string& val, T& dest)
{
    std::visit(
        [&](auto member) {
            using V = std::remove_reference_t<decltype(dest.*member)>;
            V value = ParseString<V>(val);
            if constexpr (!std::is_same_v<V, std::string>) {
                if (column.Bounds && !column.Bounds->Contains(static_cast<double>(value))) {
                    ThrowOutOfBounds(val, *column.Bounds);
                }
            }
            dest.*member = std::move(value);
        },
        column.Target);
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
