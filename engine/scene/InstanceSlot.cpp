// What every instance slot shares: the name a type is known by, and the line logged when a
// second instance gives way.
#include "engine/scene/InstanceSlot.h"

#include "engine/scene/ComponentRegistry.h"

#include <spdlog/spdlog.h>

#include <cxxabi.h>  // Required for: abi::__cxa_demangle, the name of an unregistered type

#include <cstdlib>
#include <typeindex>

namespace engine::detail {

std::string ShortTypeName(const std::type_info& type, bool isComponent)
{
    if (isComponent) {
        if (const auto* entry = ComponentRegistry::Instance().Find(std::type_index(type))) {
            return entry->name;
        }
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void LogSecondInstance(std::string_view typeName, std::string_view holder, std::string_view newcomer)
{
    spdlog::warn("{}: \"{}\" is the instance already; the new \"{}\" removes itself", typeName, holder, newcomer);
}

}  // namespace engine::detail
