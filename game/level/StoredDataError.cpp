/*
 * Composes the exception's message from the object, the key, the bad value and the expected form,
 * and copies the first three into strings, so a handler can read them after the views passed in
 * have expired.
 */
#include "game/level/StoredDataError.h"

namespace Tallowgate {

namespace {
std::string Describe(std::string_view object, std::string_view key, std::string_view value, std::string_view expected)
{
    std::string text = "stored data of '";
    text += object;
    text += "': key \"";
    text += key;
    text += "\" has the value \"";
    text += value;
    text += "\", expected ";
    text += expected;
    return text;
}
}  // namespace

StoredDataError::StoredDataError(std::string_view object, std::string_view key, std::string_view value,
                                 std::string_view expected)
    : std::runtime_error(Describe(object, key, value, expected)), m_Object(object), m_Key(key), m_Value(value)
{
}

}  // namespace Tallowgate
