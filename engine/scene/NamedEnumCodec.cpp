/*
 * Turns a JSON number or string into an index into a list of names, which NamedEnumCodec casts to
 * the enumeration. The names must therefore stand in the order of the enumeration's values,
 * starting at 0.
 */
#include "engine/scene/NamedEnumCodec.h"

#include "engine/scene/FieldList.h"

#include <string>

namespace engine::detail {

void LoadNamedEnum(const Json& j, int& value, std::span<const std::string_view> names, LoadContext& ctx)
{
    if (j.is_number_integer()) {
        const long long index = j.get<long long>();
        // With three names, 0 to 2 pass; 3 and -1 fall through to the error below.
        if (index >= 0 && index < static_cast<long long>(names.size())) {
            value = static_cast<int>(index);
            return;
        }
    } else if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                value = static_cast<int>(i);
                return;
            }
        }
    }
    std::string choices;
    for (std::string_view name : names) {
        choices += choices.empty() ? "" : ", ";
        choices += name;
    }
    FailType(ctx, j, "one of " + choices);
}

}  // namespace engine::detail
