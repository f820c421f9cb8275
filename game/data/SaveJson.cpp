// Strict readers and the writer of the save records' JSON.
#include "game/data/SaveJson.h"

#include <charconv>  // Required for: std::from_chars, exact decimal key parsing
#include <limits>

namespace Tallowgate {

SaveJson::SaveJson(const SaveJsonValue& object, std::string where) : m_Object(object), m_Where(std::move(where))
{
    if (!m_Object.is_object()) {
        throw SaveFormatError(m_Where + " is " + m_Object.type_name() + ", expected an object");
    }
}

void SaveJson::Int(std::string_view name, int& field) const
{
    if (const SaveJsonValue* member = Find(name)) {
        field = ToInt(*member, Place(name));
    }
}

void SaveJson::Bool(std::string_view name, bool& field) const
{
    const SaveJsonValue* member = Find(name);
    if (member == nullptr) {
        return;
    }
    if (!member->is_boolean()) {
        throw SaveFormatError(Place(name) + " is " + member->type_name() + ", expected true or false");
    }
    field = member->get<bool>();
}

int SaveJson::ToInt(const SaveJsonValue& value, const std::string& where)
{
    constexpr auto k_Min = std::numeric_limits<int>::min();
    constexpr auto k_Max = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(k_Max)) {
            return static_cast<int>(number);
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= k_Min && number <= k_Max) {
            return static_cast<int>(number);
        }
    } else {
        throw SaveFormatError(where + " is " + value.type_name() + ", expected a whole number");
    }
    throw SaveFormatError(where + " is " + value.dump() + ", outside 32 bits");
}

int SaveJson::ToKey(const std::string& key, const std::string& where)
{
    const char* begin = key.data();
    const char* end = begin + key.size();
    const bool digitsOnly = !key.empty() && key != "-" &&
                            key.find_first_not_of("0123456789", key[0] == '-' ? 1 : 0) == std::string::npos;
    int result = 0;
    const auto [stop, error] = std::from_chars(begin, end, result);
    if (!digitsOnly || error != std::errc() || stop != end) {
        throw SaveFormatError(where + ": the key is not a decimal 32-bit integer");
    }
    return result;
}

SaveJsonValue SaveJson::Parse(std::string_view text)
{
    try {
        return SaveJsonValue::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw SaveFormatError(std::string("the text is not JSON: ") + error.what());
    }
}

std::string SaveJson::Dump(const SaveJsonValue& value)
{
    return value.dump(2);
}

const SaveJsonValue* SaveJson::Find(std::string_view name) const
{
    const auto member = m_Object.find(std::string(name));
    return member == m_Object.end() ? nullptr : &*member;
}

std::string SaveJson::Place(std::string_view name) const
{
    return m_Where + "." + std::string(name);
}

}  // namespace Tallowgate
