// The text forms of a spawnable's stored values. Every form reads and writes the same way
// on every machine, whatever its locale: floats use "." and the shortest text that reads back
// to the same float; NaN and infinities are no values. Readers return none for text that is
// not a value of the form; surrounding blanks are ignored.
//
//   bool         "True" / "False"; read in any case
//   float        "5", "4.5", "0.25", "-1e-07"
//   int          decimal text
//   enumeration  the member's exact name, or its value in decimal (defined members only)
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tallowgate {

// One member of an enumeration as stored data names it.
template <typename E>
    requires std::is_enum_v<E>
struct StoredEnumName {
    E Value;
    std::string_view Name;
};

class StoredValue {
public:
    [[nodiscard]] static std::string WriteBool(bool value);
    [[nodiscard]] static std::optional<bool> ReadBool(std::string_view text);

    [[nodiscard]] static std::string WriteFloat(float value);
    [[nodiscard]] static std::optional<float> ReadFloat(std::string_view text);

    [[nodiscard]] static std::string WriteInt(int value);
    [[nodiscard]] static std::optional<int> ReadInt(std::string_view text);

    // The member's name from `names`; its decimal value when it has none there.
    template <typename E>
    [[nodiscard]] static std::string WriteEnum(E value, std::span<const StoredEnumName<E>> names)
    {
        for (const StoredEnumName<E>& member : names) {
            if (member.Value == value) {
                return std::string(member.Name);
            }
        }
        return WriteInt(static_cast<int>(value));
    }

    // A member of `names` by exact name or by its decimal value.
    template <typename E>
    [[nodiscard]] static std::optional<E> ReadEnum(std::string_view text, std::span<const StoredEnumName<E>> names)
    {
        const std::string_view trimmed = Trim(text);
        for (const StoredEnumName<E>& member : names) {
            if (member.Name == trimmed) {
                return member.Value;
            }
        }
        if (const std::optional<int> number = ReadInt(trimmed)) {
            for (const StoredEnumName<E>& member : names) {
                if (static_cast<int>(member.Value) == *number) {
                    return member.Value;
                }
            }
        }
        return std::nullopt;
    }

    // `text` without the blanks (spaces, tabs, line breaks) around it.
    [[nodiscard]] static std::string_view Trim(std::string_view text);
};

}  // namespace Tallowgate
