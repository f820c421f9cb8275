// A player's moment before acting, as the bot plays it: a seeded number of frames, drawn when
// the bot first asks and counted down one frame each time it asks again.
#pragma once

#include "engine/core/Random.h"

namespace app {

class ReactionDelay {
public:
    ReactionDelay(engine::Random& random, int minFrames, int maxFrames)
        : m_Random(random), m_MinFrames(minFrames), m_MaxFrames(maxFrames)
    {
    }

    // False while the reaction time runs (one frame each call), true once it is over; the
    // next call draws a new one.
    [[nodiscard]] bool Over()
    {
        if (m_Frames < 0) {
            m_Frames = m_Random.Range(m_MinFrames, m_MaxFrames + 1);
        }
        if (m_Frames > 0) {
            --m_Frames;
            return false;
        }
        m_Frames = -1;
        return true;
    }
    // Forgets the time being waited: the next call draws a new one.
    void Restart() { m_Frames = -1; }
    // The bot is already looking: the next call is over at once.
    void Skip() { m_Frames = 0; }

private:
    engine::Random& m_Random;
    int m_MinFrames;
    int m_MaxFrames;
    int m_Frames = -1;  // -1: none drawn yet
};

}  // namespace app
