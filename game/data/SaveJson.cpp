// Strict readers and the writer of the save records' JSON.
#include "game/data/SaveJson.h"

#include <charconv>  // Required for: std::from_chars, exact decimal key parsing
#include <limits>
#include <set>
#include <vector>

namespace Tallowgate {

namespace {

// The member names met so far in each open object, to notice one written twice.
class DuplicateMembers {
public:
    // The parser holds its own copy of this callback, so messages reach the caller through a
    // pointer; null turns them off.
    explicit DuplicateMembers(SaveWarnings* warnings) : m_Warnings(warnings) {}

    bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, SaveJsonValue& parsed)
    {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            m_Open.emplace_back();
        } else if (event == Event::object_end && !m_Open.empty()) {
            m_Open.pop_back();
        } else if (event == Event::key && !m_Open.empty()) {
            Object& object = m_Open.back();
            object.LastKey = parsed.get<std::string>();
            // The name is inserted before the null test, so a name written three times gives two
            // warnings, one for each repeat.
            if (!object.Names.insert(object.LastKey).second && m_Warnings != nullptr) {
                m_Warnings->push_back("the member \"" + object.LastKey + "\" appears more than once in " + Place() +
                                      "; the last one is read");
            }
        }
        // True tells the parser to keep the element; this callback only watches and never filters.
        return true;
    }

private:
    struct Object {
        std::set<std::string> Names;
        std::string LastKey;
    };

    // Builds the path from the last key met in each enclosing object. In {"a":{"b":1,"b":2}} two
    // objects are open at the second "b", which gives "the object at /a". Arrays on the way add
    // nothing to the path.
    [[nodiscard]] std::string Place() const
    {
        if (m_Open.size() <= 1) {
            return "the record";
        }
        std::string place = "the object at ";
        // The innermost object is left out because its LastKey is the repeated name itself, which
        // the message already gives.
        for (std::size_t i = 0; i + 1 < m_Open.size(); ++i) {
            place += "/" + m_Open[i].LastKey;
        }
        return place;
    }

    SaveWarnings* m_Warnings;
    std::vector<Object> m_Open;
};

}  // namespace

int SaveJson::ToInt(const SaveJsonValue& value, const std::string& where)
{
    constexpr auto k_Min = std::numeric_limits<int>::min();
    constexpr auto k_Max = std::numeric_limits<int>::max();
    // Unsigned must be tested first, since is_number_integer is true for unsigned values as well.
    // Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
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
        // Fractions land here, and so does 3.0, because the parser stores it as a floating-point
        // number.
        throw SaveFormatError(where + " is " + value.type_name() + ", expected a whole number");
    }
    // Reached only by whole numbers that failed their range check, such as 2147483648.
    throw SaveFormatError(where + " is " + value.dump() + ", outside 32 bits");
}

bool SaveJson::ToBool(const SaveJsonValue& value, const std::string& where)
{
    if (!value.is_boolean()) {
        throw SaveFormatError(where + " is " + value.type_name() + ", expected true or false");
    }
    return value.get<bool>();
}

int SaveJson::ToKey(const std::string& key, const std::string& where)
{
    const char* begin = key.data();
    const char* end = begin + key.size();
    // A lone "-" needs its own test, because the search from index 1 finds nothing wrong in it.
    // The empty test comes first so that key[0] is read only when there is a character.
    const bool digitsOnly = !key.empty() && key != "-" &&
                            key.find_first_not_of("0123456789", key[0] == '-' ? 1 : 0) == std::string::npos;
    int result = 0;
    const auto [stop, error] = std::from_chars(begin, end, result);
    // from_chars reports 2147483648 as out of range. Leading zeros are accepted, so "07" and "7"
    // both give 7 and can meet as the same dictionary key.
    if (!digitsOnly || error != std::errc() || stop != end) {
        throw SaveFormatError(where + ": the key is not a decimal 32-bit integer");
    }
    return result;
}

SaveJsonValue SaveJson::Parse(std::string_view text, SaveWarnings* warnings)
{
    try {
        return SaveJsonValue::parse(text, DuplicateMembers(warnings));
    } catch (const nlohmann::json::exception& error) {
        // The library's exceptions are turned into SaveFormatError, so callers handle one error
        // type for all unusable save text.
        throw SaveFormatError(std::string("the text is not JSON: ") + error.what());
    }
}

std::string SaveJson::Dump(const SaveJsonValue& value)
{
    return value.dump(2);
}

}  // namespace Tallowgate
