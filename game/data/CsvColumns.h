// The columns a balance record can be read from: each record type declares once which
// column name fills which member, and for numbers the range a sane value lies in. Names
// match a header cell ignoring letter case.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Tallowgate {

// The closed range a number column accepts. Wide enough for any balance work, narrow
// enough that the game's arithmetic on the value stays defined.
struct CsvBounds {
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();

    [[nodiscard]] bool Contains(double value) const { return value >= Min && value <= Max; }
};

template <typename T>
class CsvColumns {
public:
    // The member a column fills: the three value types the balance tables use.
    using Member = std::variant<std::int32_t T::*, float T::*, std::string T::*>;

    struct Column {
        std::string Name;
        Member Target;
        std::optional<CsvBounds> Bounds{};  // numbers only; none: any value of the type
    };

    // Declares that the column `name` fills `member`; returns this list for chaining.
    template <typename V>
    CsvColumns& Add(std::string_view name, V T::*member)
    {
        m_Columns.push_back(Column{std::string(name), Member(member)});
        return *this;
    }

    // Declares a number column whose values must lie within `bounds`.
    template <typename V>
    CsvColumns& Add(std::string_view name, V T::*member, CsvBounds bounds)
    {
        static_assert(!std::is_same_v<V, std::string>, "only number columns have bounds");
        m_Columns.push_back(Column{std::string(name), Member(member), bounds});
        return *this;
    }

    // The first declared column whose name equals `name` ignoring ASCII letter case, or null.
    [[nodiscard]] const Column* Find(std::string_view name) const
    {
        for (const Column& column : m_Columns) {
            if (EqualsIgnoreCase(column.Name, name)) {
                return &column;
            }
        }
        return nullptr;
    }

    // Every declared column, in declaration order.
    [[nodiscard]] const std::vector<Column>& All() const { return m_Columns; }

    // The list of `T`, built once from `T::DeclareColumns`.
    [[nodiscard]] static const CsvColumns& Of()
    {
        static const CsvColumns s_Columns = [] {
            CsvColumns columns;
            T::DeclareColumns(columns);
            return columns;
        }();
        return s_Columns;
    }

    // Letter case is folded for ASCII only, so the result never depends on the process locale.
    [[nodiscard]] static bool EqualsIgnoreCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (FoldAscii(a[i]) != FoldAscii(b[i])) {
                return false;
            }
        }
        return true;
    }

private:
    [[nodiscard]] static char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

    std::vector<Column> m_Columns;
};

}  // namespace Tallowgate
