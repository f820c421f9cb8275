#include "engine/time/Timers.h"

#include <algorithm>

namespace engine {

Timers::Id Timers::After(float seconds, std::function<void()> callback, ObjectId owner)
{
    const Id id = m_NextId++;
    m_Calls.push_back({id, m_Now + std::max(seconds, 0.0f), owner, !owner.IsNull(), std::move(callback)});
    return id;
}

bool Timers::Cancel(Id id)
{
    const auto it = std::find_if(m_Calls.begin(), m_Calls.end(), [id](const Call& c) { return c.id == id; });
    if (it == m_Calls.end()) {
        // A call already taken out for this step but not yet run: keep it from running.
        const auto due = std::find_if(m_Due.begin(), m_Due.end(), [id](const Call& c) { return c.id == id; });
        if (due == m_Due.end() || !due->callback) {
            return false;
        }
        due->callback = nullptr;
        return true;
    }
    m_Calls.erase(it);
    return true;
}

bool Timers::IsPending(Id id) const
{
    return std::any_of(m_Calls.begin(), m_Calls.end(), [id](const Call& c) { return c.id == id; });
}

void Timers::Step(float now)
{
    m_Now = now;
    // Take the due calls out first: a callback may add or cancel calls.
    m_Due.clear();
    // Both lists keep their order (by hand: std::stable_partition takes a buffer each time).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_Calls.size(); ++i) {
        if (m_Calls[i].due > now) {
            if (kept != i) {
                m_Calls[kept] = std::move(m_Calls[i]);
            }
            ++kept;
        } else {
            m_Due.push_back(std::move(m_Calls[i]));
        }
    }
    m_Calls.erase(m_Calls.begin() + static_cast<std::ptrdiff_t>(kept), m_Calls.end());
    // Calls due at the same time run in the order they were asked for (ids count up); sorted
    // in place, so that a frame with due calls allocates nothing.
    std::sort(m_Due.begin(), m_Due.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (Call& call : m_Due) {
        if (!call.callback || (call.bound && Object::Resolve(call.owner) == nullptr)) {
            continue;
        }
        call.callback();
    }
    m_Due.clear();
}

}  // namespace engine
