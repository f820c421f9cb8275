// The state-machine driver: a machine over an enumeration whose states have enter, update and
// exit handlers registered under their names ("Init_Enter"). Changing to the current state is
// ignored; otherwise the old state's exit runs, the new state becomes current and its enter
// runs before the change returns. An enter handler may change state again: that nested change
// completes first. The owner passes the frame tick to Update(), which runs the current
// state's update handler.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

namespace detail {
// The driver's log lines, written once in StateMachine.cpp rather than in every machine.
void LogUnknownStateHandler(std::string_view owner, std::string_view handlerName);
void LogStateChange(std::string_view owner, std::string_view state);
}  // namespace detail

template <typename E, std::size_t Count>
class StateMachine {
public:
    using Handler = std::function<void()>;

    // `owner` names the machine in log lines; `stateNames[i]` is the name of state value i.
    StateMachine(std::string owner, std::array<std::string_view, Count> stateNames)
        : m_Owner(std::move(owner)), m_Names(stateNames)
    {
    }

    // Registers a handler by its name: "<State>_Enter", "<State>_Update" or "<State>_Exit".
    // Returns false (with a warning) when the name fits no state of the machine.
    bool Bind(std::string_view handlerName, Handler handler)
    {
        for (std::size_t i = 0; i < Count; ++i) {
            if (Handler* slot = SlotFor(handlerName, i)) {
                *slot = std::move(handler);
                return true;
            }
        }
        detail::LogUnknownStateHandler(m_Owner, handlerName);
        return false;
    }

    void ChangeState(E next)
    {
        if (m_Current && *m_Current == next) {
            return;
        }
        if (m_Current) {
            Run(m_States[Index(*m_Current)].exit);
        }
        m_Current = next;
        detail::LogStateChange(m_Owner, Name(next));
        Run(m_States[Index(next)].enter);
    }

    // Runs the current state's update handler, if any.
    void Update()
    {
        if (m_Current) {
            Run(m_States[Index(*m_Current)].update);
        }
    }

    [[nodiscard]] std::optional<E> Current() const { return m_Current; }
    [[nodiscard]] bool IsIn(E state) const { return m_Current && *m_Current == state; }
    [[nodiscard]] std::string_view Name(E state) const
    {
        const std::size_t i = Index(state);
        return i < Count ? m_Names[i] : std::string_view("?");
    }

private:
    struct Handlers {
        Handler enter;
        Handler update;
        Handler exit;
    };

    static std::size_t Index(E state) { return static_cast<std::size_t>(state); }
    static void Run(const Handler& handler)
    {
        if (handler) {
            handler();
        }
    }

    Handler* SlotFor(std::string_view handlerName, std::size_t i)
    {
        const std::string_view name = m_Names[i];
        if (handlerName.size() <= name.size() + 1 || handlerName.substr(0, name.size()) != name ||
            handlerName[name.size()] != '_') {
            return nullptr;
        }
        const std::string_view kind = handlerName.substr(name.size() + 1);
        if (kind == "Enter") {
            return &m_States[i].enter;
        }
        if (kind == "Update") {
            return &m_States[i].update;
        }
        if (kind == "Exit") {
            return &m_States[i].exit;
        }
        return nullptr;
    }

    std::string m_Owner;
    std::array<std::string_view, Count> m_Names;
    std::array<Handlers, Count> m_States{};
    std::optional<E> m_Current;
};

}  // namespace engine
