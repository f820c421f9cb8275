// The error raised when save text cannot be decoded, deciphered or parsed into a record.
// The save store catches it, names the file in its log line and takes the recovery path.
#pragma once

#include <stdexcept>
#include <string>

namespace Tallowgate {

class SaveFormatError : public std::runtime_error {
public:
    // `what` says what was wrong and where (member name, key), without the file name.
    explicit SaveFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Tallowgate
