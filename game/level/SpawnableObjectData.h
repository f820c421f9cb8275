// One setting of a placed object's stored data: a key and its value as text (StoredValue
// gives the text forms).
#pragma once

#include "engine/scene/FieldList.h"

#include <string>

namespace Tallowgate {

struct SpawnableObjectData {
    std::string Key;
    std::string Value;

    static void DeclareFields(engine::FieldList<SpawnableObjectData>& f)
    {
        f.Add("Key", &SpawnableObjectData::Key).Add("Value", &SpawnableObjectData::Value);
    }

    friend bool operator==(const SpawnableObjectData&, const SpawnableObjectData&) = default;
};

}  // namespace Tallowgate
