// Counts the events of one type broadcast on the game's event bus while it lives, and keeps
// the last one: "the run ended once" reads as `EXPECT_EQ(gameOvers.Count(), 1)`.
#pragma once

#include "game/core/EventManager.h"

#include <optional>

namespace support {

template <typename T>
class EventCounter final : public Tallowgate::IEventListener<T> {
public:
    EventCounter() { Tallowgate::EventManager::Instance().Subscribe<T>(this); }
    ~EventCounter() override { Tallowgate::EventManager::Instance().Unsubscribe<T>(this); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    void OnEvent(T eventInstance) override
    {
        ++m_Count;
        m_Last = eventInstance;
    }

    [[nodiscard]] int Count() const { return m_Count; }
    [[nodiscard]] const std::optional<T>& Last() const { return m_Last; }

private:
    int m_Count = 0;
    std::optional<T> m_Last;
};

}  // namespace support
