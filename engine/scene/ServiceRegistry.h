// The services a world owns and hands out by type (haptics, the publisher SDK stand-in, the
// sprites, the data folder, the save settings): one of each per world, so two worlds in one
// process never share them. A service is made on first use and goes with its world, the
// newest first.
#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>  // Required for: std::type_index, the key of each service
#include <utility>
#include <vector>

namespace engine {

class World;

class ServiceRegistry {
public:
    explicit ServiceRegistry(World& world) : m_World(world) {}
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The world's T, made on first use: from the world when T takes a World&, else default.
    template <typename T>
    [[nodiscard]] T& Get();
    // The world's T when one was made, else nullptr.
    template <typename T>
    [[nodiscard]] T* Find() const;
    // Makes the world's T from `args`, replacing one made before.
    template <typename T, typename... Args>
    T& Emplace(Args&&... args);

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> service;  // shared_ptr<void> keeps T's own deleter
    };

    [[nodiscard]] void* Lookup(std::type_index type) const;
    void Store(std::type_index type, std::shared_ptr<void> service);

    World& m_World;
    std::vector<Entry> m_Entries;  // creation order
};

// --- template members ---

template <typename T>
T& ServiceRegistry::Get()
{
    if (T* found = Find<T>()) {
        return *found;
    }
    if constexpr (std::is_constructible_v<T, World&>) {
        return Emplace<T>(m_World);
    } else {
        return Emplace<T>();
    }
}

template <typename T>
T* ServiceRegistry::Find() const
{
    return static_cast<T*>(Lookup(typeid(T)));
}

template <typename T, typename... Args>
T& ServiceRegistry::Emplace(Args&&... args)
{
    auto service = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *service;
    Store(typeid(T), std::move(service));
    return ref;
}

}  // namespace engine
