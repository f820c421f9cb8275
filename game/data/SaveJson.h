// The JSON form of the save records. Reading is strict: a member of the wrong type, a number
// outside 32 bits or a dictionary key that is not a decimal integer throws SaveFormatError
// naming the place; a missing member keeps the record's default; a null dictionary reads as
// empty. Writing keeps member order and writes integer keys in decimal.
#pragma once

#include "game/data/SaveDictionary.h"
#include "game/data/SaveFormatError.h"

#include "engine/core/OrderedJson.h"  // Required for: ordered_json keeps the members in file order

#include <optional>
#include <string>
#include <string_view>

namespace Tallowgate {

using SaveJsonValue = nlohmann::ordered_json;

class SaveJson {
public:
    // Reader over `object`; throws when it is not a JSON object. `where` names it in errors.
    SaveJson(const SaveJsonValue& object, std::string where);

    // Overwrite `field` with the member `name` when present.
    void Int(std::string_view name, int& field) const;
    void Bool(std::string_view name, bool& field) const;

    // Adds each entry of the member `name` to `field`; `readValue(value, where)` makes a V.
    template <class V, class ReadValue>
    void Dictionary(std::string_view name, SaveDictionary<V>& field, ReadValue readValue) const
    {
        const SaveJsonValue* member = Find(name);
        if (member == nullptr || member->is_null()) {
            return;
        }
        const std::string where = Place(name);
        if (!member->is_object()) {
            throw SaveFormatError(where + " is " + member->type_name() + ", expected an object");
        }
        for (const auto& [key, value] : member->items()) {
            const std::string entryWhere = where + "[\"" + key + "\"]";
            field.Set(ToKey(key, entryWhere), readValue(value, entryWhere));
        }
    }

    // A 32-bit integer value, or a SaveFormatError naming `where`.
    [[nodiscard]] static int ToInt(const SaveJsonValue& value, const std::string& where);
    // A dictionary key in decimal (optional "-", digits) within 32 bits.
    [[nodiscard]] static int ToKey(const std::string& key, const std::string& where);

    // The object of a dictionary: keys in decimal in insertion order, `writeValue(V)` each value.
    template <class V, class WriteValue>
    [[nodiscard]] static SaveJsonValue FromDictionary(const SaveDictionary<V>& dictionary, WriteValue writeValue)
    {
        SaveJsonValue object = SaveJsonValue::object();
        for (const int key : dictionary.Keys()) {
            object[std::to_string(key)] = writeValue(*dictionary.Find(key));
        }
        return object;
    }

    // A nested record that may be null: `null` reads as nothing, an object through R::FromJson.
    template <class R>
    [[nodiscard]] static std::optional<R> ToOptional(const SaveJsonValue& value, const std::string& where)
    {
        return value.is_null() ? std::nullopt : std::optional<R>(R::FromJson(value, where));
    }

    // The JSON of a nested record that may be nothing (written as `null`).
    template <class R>
    [[nodiscard]] static SaveJsonValue FromOptional(const std::optional<R>& record)
    {
        return record ? record->ToJson() : SaveJsonValue(nullptr);
    }

    // Parses save JSON text; throws SaveFormatError with the parser's message.
    [[nodiscard]] static SaveJsonValue Parse(std::string_view text);

    // The file text of a record's JSON: two spaces per level, no trailing line break.
    [[nodiscard]] static std::string Dump(const SaveJsonValue& value);

private:
    [[nodiscard]] const SaveJsonValue* Find(std::string_view name) const;
    [[nodiscard]] std::string Place(std::string_view name) const;

    const SaveJsonValue& m_Object;
    std::string m_Where;
};

}  // namespace Tallowgate
