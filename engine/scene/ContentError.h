// The error that ends loading a piece of content (a template, a scene file, a configuration
// asset). Its message names the file and the place inside it.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
