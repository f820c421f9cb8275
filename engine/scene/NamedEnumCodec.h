// Enumeration fields written in content by name ("m_FillMethod": "Radial360") or by number.
// A type opts in with a FieldCodec specialisation deriving from NamedEnumCodec and its names.
#pragma once

#include "engine/scene/FieldListFwd.h"

#include <span>
#include <string_view>

namespace engine {

namespace detail {
// Reads an enumeration written as one of `names` or as its number; anything else is an error
// naming the choices.
void LoadNamedEnum(const Json& j, int& value, std::span<const std::string_view> names, LoadContext& ctx);
}  // namespace detail

template <typename E, const auto& Names>
struct NamedEnumCodec {
    static void Load(const Json& j, E& value, LoadContext& ctx)
    {
        int index = static_cast<int>(value);
        detail::LoadNamedEnum(j, index, Names, ctx);
        value = static_cast<E>(index);
    }
    static void Clone(const E& s, E& d, CloneContext&) { d = s; }
};

}  // namespace engine
