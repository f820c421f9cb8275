// A level definition named in a template: {"level": "Level01"} reads levels/**/Level01.json
// from the content folder, null leaves the entry empty. The loader's level lists are made of
// these; an empty entry is reported when it is to be played.
#pragma once

#include "game/level/LevelDefinition.h"

#include "engine/scene/FieldList.h"

#include <memory>
#include <string>

namespace Tallowgate {

struct LevelRef {
    std::string Name;                                   // the level file's name; empty for null
    std::shared_ptr<const LevelDefinition> Definition;  // null for an empty entry

    [[nodiscard]] explicit operator bool() const { return Definition != nullptr; }
};

}  // namespace Tallowgate

namespace engine {

template <>
struct FieldCodec<Tallowgate::LevelRef> {
    // A level that is missing or does not read throws a ContentError naming the template,
    // the place and the level file.
    static void Load(const Json& j, Tallowgate::LevelRef& value, LoadContext& ctx);
    static void Clone(const Tallowgate::LevelRef& s, Tallowgate::LevelRef& d, CloneContext&) { d = s; }
};

}  // namespace engine
