// Plays a recorded play-through back: before every frame it injects the pointer events the
// recording holds for that frame, through the same path as the window and the bot, at the
// same place on the screen. Headless it also gives the game the window size of the
// recording, so that the interface is laid out as it was; in a window the window's own size
// counts, and a size other than the recording's is told once (the play-through may then go
// elsewhere).
#pragma once

#include "ReplayFile.h"

#include <cstddef>

namespace engine {
class World;
}

namespace app {

class ReplayPlayer {
public:
    ReplayPlayer(const Replay& replay, bool setsScreen) : m_Replay(replay), m_SetsScreen(setsScreen) {}

    // Injects the events of the frame the world is about to play.
    void BeforeFrame(engine::World& world);

private:
    const Replay& m_Replay;
    bool m_SetsScreen;
    std::size_t m_Next = 0;  // the first event not yet played
    bool m_ToldSize = false;
};

}  // namespace app
