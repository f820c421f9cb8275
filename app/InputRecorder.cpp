/*
 * Writes a recording as lines of text while the game runs. Open creates the file with its header,
 * AfterFrame adds the lines of each played frame, and Finish ends it once; all go through one
 * output stream, whose error state is looked at in Open and Finish.
 */
#include "InputRecorder.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"

namespace app {

// A pointer event is written as the kind of the same name.
static_assert(static_cast<int>(ReplayEvent::Kind::Down) == static_cast<int>(engine::PointerEvent::Kind::Down) &&
              static_cast<int>(ReplayEvent::Kind::Up) == static_cast<int>(engine::PointerEvent::Kind::Up) &&
              static_cast<int>(ReplayEvent::Kind::Move) == static_cast<int>(engine::PointerEvent::Kind::Move));

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file, const Replay& start,
                                                   std::string& error)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ReplayFile::Header(start);
    // Flushing pushes the header out now, so a file that cannot be opened or written is noticed
    // before play starts.
    if (!out.flush()) {
        error = file.string() + ": cannot be written";
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(file, std::move(out)));
}

void InputRecorder::AfterFrame(const engine::World& world)
{
    const engine::PointerInput* input = world.GetSystem<engine::PointerInput>();
    if (input == nullptr) {
        return;
    }
    const int frame = static_cast<int>(world.FrameCount());
    const glm::ivec2 screen = input->GetScreen().Size();
    // m_Screen starts at 0 by 0, so the first real size is written too, ahead of that frame's
    // pointer lines.
    if (screen != m_Screen) {
        m_Out << ReplayFile::ScreenLine(frame, screen) << '\n';
        m_Screen = screen;
    }
    for (const engine::PointerEvent& event : input->GetPointer().FrameEvents()) {
        const auto kind = static_cast<ReplayEvent::Kind>(event.Type);
        m_Out << ReplayFile::PointerLine(frame, kind, event.Position, screen) << '\n';
    }
}

bool InputRecorder::Finish(int frames, const std::string& endState, std::string& error)
{
    m_Out << ReplayFile::EndLine(frames, endState) << '\n';
    m_Out.close();
    // Stream errors stay set, so this also catches a write that failed in an earlier frame.
    if (!m_Out) {
        error = m_File.string() + ": could not be written completely";
        return false;
    }
    return true;
}

}  // namespace app
