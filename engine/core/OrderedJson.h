// JSON that keeps its members in the order they were written (save files, report lines).
// The type is compiled once, in OrderedJson.cpp, instead of in every source that uses it.
#pragma once

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<nlohmann::ordered_map>;
