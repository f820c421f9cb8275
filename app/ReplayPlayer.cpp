/*
 * Feeds recorded events into the world's pointer input, one frame per call of BeforeFrame, which
 * must come before the world plays that frame. m_Next only moves forward, relying on events in
 * frame order. The replay is held by reference and must outlive the player.
 */
#include "ReplayPlayer.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

namespace app {

void ReplayPlayer::BeforeFrame(engine::World& world)
{
    engine::PointerInput* input = engine::PointerInput::Of(world);
    if (input == nullptr) {
        return;
    }
    const int frame = static_cast<int>(world.FrameCount()) + 1;
    // "<=" also catches up on events of earlier frames that were not yet injected.
    for (; m_Next < m_Replay.Events.size() && m_Replay.Events[m_Next].Frame <= frame; ++m_Next) {
        const ReplayEvent& event = m_Replay.Events[m_Next];
        if (event.Type != ReplayEvent::Kind::Screen) {
            // Uses the size at this moment, so a screen event earlier in the list already counts.
            const glm::vec2 position = ReplayFile::ToPixels(event.Position, input->GetScreen().Size());
            input->GetPointer().Inject({static_cast<engine::PointerEvent::Kind>(event.Type), position});
        } else if (m_SetsScreen) {
            input->GetScreen().SetSize(event.Size);
        } else if (event.Size != input->GetScreen().Size() && !m_ToldSize) {
            spdlog::warn("Replay: recorded in a {}x{} window, played in {}x{}; the play-through may go elsewhere",
                         event.Size.x, event.Size.y, input->GetScreen().Width(), input->GetScreen().Height());
            m_ToldSize = true;
        }
    }
}

}  // namespace app
