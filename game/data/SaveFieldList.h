// The members of a save record, declared once per record; the same list writes the record's
// JSON and reads it back, so the two directions cannot drift apart. A record declares
// `static void DeclareSaveFields(SaveFieldList<SupplySaveData>& f);` in its header (which
// needs only "game/data/SaveFieldListFwd.h") and defines it in its source:
//
//   void SupplySaveData::DeclareSaveFields(SaveFieldList<SupplySaveData>& f)
//   {
//       f.Add("BuyTimes", &SupplySaveData::BuyTimes, SaveRule::AtLeast(0))
//           .Add("GridAttachmentItems", &SupplySaveData::GridAttachmentItems,
//                SaveRule::KeysBetween(0, 8, "not on the grid"));
//   }
//
// Members are written in declaration order. Reading starts from the record's defaults: a
// missing member keeps its default, an unknown one is ignored, a value of the wrong type is
// a SaveFormatError naming the place, and a value outside its rule is read into range with
// a warning.
#pragma once

#include "game/data/SaveDictionary.h"
#include "game/data/SaveFieldListFwd.h"
#include "game/data/SaveJson.h"
#include "game/data/SaveRule.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

template <class T>
concept HasSaveFields = requires(SaveFieldList<T>& f) { T::DeclareSaveFields(f); };

// How one member type is written and read.
template <class T>
struct SaveCodec;

template <>
struct SaveCodec<int> {
    static SaveJsonValue Write(int value) { return value; }
    static void Read(const SaveJsonValue& json, int& value, const SaveRule& rule, const SaveReadContext& context)
    {
        value = rule.Apply(SaveJson::ToInt(json, context.Where), context);
    }
};

template <>
struct SaveCodec<bool> {
    static SaveJsonValue Write(bool value) { return value; }
    static void Read(const SaveJsonValue& json, bool& value, const SaveRule&, const SaveReadContext& context)
    {
        value = SaveJson::ToBool(json, context.Where);
    }
};

// A nested record with a field list of its own, written as an object.
template <HasSaveFields R>
struct SaveCodec<R> {
    static SaveJsonValue Write(const R& value) { return SaveFieldList<R>::Of().Write(value); }
    static void Read(const SaveJsonValue& json, R& value, const SaveRule&, const SaveReadContext& context)
    {
        SaveFieldList<R>::Of().Read(json, value, context);
    }
};

// A value that may be nothing, written as `null`.
template <class V>
struct SaveCodec<std::optional<V>> {
    static SaveJsonValue Write(const std::optional<V>& value)
    {
        return value ? SaveCodec<V>::Write(*value) : SaveJsonValue(nullptr);
    }
    static void Read(const SaveJsonValue& json, std::optional<V>& value, const SaveRule& rule,
                     const SaveReadContext& context)
    {
        if (json.is_null()) {
            value.reset();
            return;
        }
        SaveCodec<V>::Read(json, value.emplace(), rule, context);
    }
};

// A dictionary keyed by 32-bit integers in decimal; `null` reads as no entries. The rule's
// key range picks the entries kept; the rest of the rule applies to each value.
template <class V>
struct SaveCodec<SaveDictionary<V>> {
    static SaveJsonValue Write(const SaveDictionary<V>& dictionary)
    {
        SaveJsonValue object = SaveJsonValue::object();
        for (const int key : dictionary.Keys()) {
            object[std::to_string(key)] = SaveCodec<V>::Write(*dictionary.Find(key));
        }
        return object;
    }
    static void Read(const SaveJsonValue& json, SaveDictionary<V>& dictionary, const SaveRule& rule,
                     const SaveReadContext& context)
    {
        if (json.is_null()) {
            return;
        }
        if (!json.is_object()) {
            throw SaveFormatError(context.Where + " is " + json.type_name() + ", expected an object");
        }
        std::set<int> read;
        for (const auto& [name, item] : json.items()) {
            const SaveReadContext entry{context.Where + "[\"" + name + "\"]", std::nullopt, context.Warnings};
            const int key = SaveJson::ToKey(name, entry.Where);
            if (!rule.AllowsKey(key, entry)) {
                continue;
            }
            if (!read.insert(key).second) {
                context.Warn(context.Where + ": the key " + std::to_string(key) +
                             " appears more than once; the last one is read");
            }
            V value{};
            SaveCodec<V>::Read(item, value, rule, {entry.Where, key, context.Warnings});
            dictionary.Set(key, std::move(value));
        }
    }
};

template <class Record>
class SaveFieldList {
public:
    // Declares member `name`, stored in `member`, with the valid range `rule`.
    template <class M>
    SaveFieldList& Add(std::string_view name, M Record::*member, SaveRule rule = {})
    {
        m_Fields.push_back(Field{
            std::string(name),
            [member](const Record& record) { return SaveCodec<M>::Write(record.*member); },
            [member, rule](const SaveJsonValue& json, Record& record, const SaveReadContext& context) {
                SaveCodec<M>::Read(json, record.*member, rule, context);
            }});
        return *this;
    }

    // The record's JSON object, members in declaration order.
    [[nodiscard]] SaveJsonValue Write(const Record& record) const
    {
        SaveJsonValue object = SaveJsonValue::object();
        for (const Field& field : m_Fields) {
            object[field.Name] = field.Write(record);
        }
        return object;
    }

    // Overwrites the members of `record` present in `json`; `context` names `json` in errors.
    void Read(const SaveJsonValue& json, Record& record, const SaveReadContext& context) const
    {
        if (!json.is_object()) {
            throw SaveFormatError(context.Where + " is " + json.type_name() + ", expected an object");
        }
        for (const Field& field : m_Fields) {
            if (const auto member = json.find(field.Name); member != json.end()) {
                field.Read(*member, record, context.Member(field.Name));
            }
        }
    }

    // The list of Record, built once from Record::DeclareSaveFields.
    [[nodiscard]] static const SaveFieldList& Of()
    {
        static const SaveFieldList list = [] {
            SaveFieldList declared;
            Record::DeclareSaveFields(declared);
            return declared;
        }();
        return list;
    }

private:
    struct Field {
        std::string Name;
        std::function<SaveJsonValue(const Record&)> Write;
        std::function<void(const SaveJsonValue&, Record&, const SaveReadContext&)> Read;
    };

    std::vector<Field> m_Fields;
};

}  // namespace Tallowgate
