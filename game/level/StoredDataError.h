// The error that stops applying a spawnable's stored data: a value whose text does not read
// as the form its key needs. It names the object, the key and the value, so the level build
// can log where the bad data sits and carry on with the template's value.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Tallowgate {

class StoredDataError : public std::runtime_error {
public:
    // `expected` says what the value should have been, e.g. "True or False".
    StoredDataError(std::string_view object, std::string_view key, std::string_view value, std::string_view expected);

    [[nodiscard]] const std::string& Object() const { return m_Object; }
    [[nodiscard]] const std::string& Key() const { return m_Key; }
    [[nodiscard]] const std::string& Value() const { return m_Value; }

private:
    std::string m_Object;
    std::string m_Key;
    std::string m_Value;
};

}  // namespace Tallowgate
