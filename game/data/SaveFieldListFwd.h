// What a save record's header needs to declare its file members (`DeclareSaveFields`,
// defined in its source) and its JSON form, without the field list, its codecs and the JSON
// library. The source that defines the members includes "game/data/SaveFieldList.h".
#pragma once

#include "game/data/SaveRule.h"  // Required for: SaveWarnings

#include <nlohmann/json_fwd.hpp>  // Required for: SaveJsonValue in declarations

namespace Tallowgate {

using SaveJsonValue = nlohmann::ordered_json;

template <class Record>
class SaveFieldList;

}  // namespace Tallowgate
