// Component types by name, so templates can create them and clones can copy them. The
// engine and the game each register their types once at start-up.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::unique_ptr<Component> (*create)();
        void (*load)(Component&, const Json&, LoadContext&);
        void (*clone)(const Component&, Component&, CloneContext&);
    };

    [[nodiscard]] static ComponentRegistry& Instance();

    // Registers T under `name`; registering the same type again under the same name is fine.
    template <typename T>
    void Register(std::string name);

    [[nodiscard]] const Entry* Find(std::string_view name) const;
    [[nodiscard]] const Entry* Find(std::type_index type) const;
    [[nodiscard]] const Entry* FindFor(const Component& component) const { return Find(typeid(component)); }

private:
    void Add(Entry entry);
    std::vector<Entry> m_Entries;
};

template <typename T>
void ComponentRegistry::Register(std::string name)
{
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    Add(Entry{
        std::move(name),
        std::type_index(typeid(T)),
        []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
        [](Component& c, const Json& j, LoadContext& ctx) {
            FieldList<T>::Of().Load(j, static_cast<T&>(c), ctx, {"type", "enabled"});
        },
        [](const Component& s, Component& d, CloneContext& ctx) {
            FieldList<T>::Of().Clone(static_cast<const T&>(s), static_cast<T&>(d), ctx);
        },
    });
}

}  // namespace engine
