// The workshop finger: touches through the world's pointer, projections through the test's camera.
#include "support/WorkshopFinger.h"

#include "game/runner/GunLoadController.h"
#include "game/workshop/AttachmentItem.h"
#include "game/workshop/AttachmentSlot.h"
#include "game/workshop/GunBuilder.h"
#include "game/workshop/MergeController.h"

#include "engine/input/PointerInput.h"
#include "engine/render/SceneCamera.h"

#include <utility>

namespace support {

WorkshopFinger::WorkshopFinger(GameTestWorld& world, View view) : m_World(world), m_View(std::move(view))
{
    if (!m_View) {
        // Reads the camera and the screen size afresh on each call. The viewport is set to the
        // pointer's screen, so projected points and touches share one coordinate system.
        m_View = [&world] {
            engine::Camera camera = engine::SceneCamera::Main(world.World())->View();
            const glm::ivec2 size = engine::PointerInput::Of(world.World())->GetScreen().Size();
            camera.SetViewport(size.x, size.y);
            return camera;
        };
    }
}

engine::Pointer& WorkshopFinger::Pointer() const
{
    return engine::PointerInput::Of(m_World.World())->GetPointer();
}

// ---- Where things show ----------------------------------------------------------------------

glm::vec2 WorkshopFinger::ScreenOf(const glm::vec3& world) const
{
    return glm::vec2(m_View().WorldToScreen(world));
}

glm::vec3 WorkshopFinger::CellPoint(int position, float height)
{
    const Tallowgate::MergeController& grid = *Tallowgate::MergeController::Instance();
    glm::vec3 local = grid.CellCentre(position);
    // The height replaces y before the transform, so it is measured in the platform's own space
    // and follows the platform as it moves or turns.
    local.y = height;
    return grid.Platform()->GetTransform().TransformPoint(local);
}

glm::vec2 WorkshopFinger::CellOnScreen(int position, float height) const
{
    return ScreenOf(CellPoint(position, height));
}

glm::vec2 WorkshopFinger::SlotOnScreen(const Tallowgate::AttachmentSlot& slot) const
{
    return ScreenOf(slot.GetTransform().Position());
}

glm::vec2 WorkshopFinger::SlotOnScreen(int index) const
{
    // Needs a live controller with a current gun that has this slot; nothing here checks for null.
    return SlotOnScreen(*Tallowgate::GunLoadController::Instance()->CurrentGunBuilder()->FindSlot(index));
}

WorkshopFinger::Cells WorkshopFinger::LiveGrid()
{
    const Tallowgate::MergeController& grid = *Tallowgate::MergeController::Instance();
    Cells cells;
    for (int p = 0; p < Tallowgate::MergeController::k_ItemCount; ++p) {
        // An empty cell gets no entry, so the map's size is the number of crates.
        if (const Tallowgate::AttachmentItem* item = grid.GetAttachmentItemOnGrid(p)) {
            cells[p] = item->Level();
        }
    }
    return cells;
}

// ---- Touches --------------------------------------------------------------------------------

void WorkshopFinger::Press(glm::vec2 at)
{
    Pointer().Press(at);
    m_World.Tick();
}

void WorkshopFinger::MoveTo(glm::vec2 at)
{
    Pointer().MoveTo(at);
    m_World.Tick();
}

void WorkshopFinger::Release(glm::vec2 at)
{
    Pointer().Release(at);
    m_World.Tick();
}

// Press and release each tick their own frame, so the world sees the finger down before it lifts.
// With a settle time of 0 no further frames run; 0.5 s adds 30.
void WorkshopFinger::Tap(glm::vec2 at, float settleSeconds)
{
    Press(at);
    Release(at);
    m_World.TickSeconds(settleSeconds);
}

void WorkshopFinger::Hold(glm::vec2 from, glm::vec2 to, int steps)
{
    Press(from);
    // Starts at 1 because the press already put the finger at `from`. With 4 steps from x 100 to
    // 200 it stops at 125, 150, 175 and 200, so the last step lands on `to`. With 0 steps the
    // finger stays where it pressed.
    for (int step = 1; step <= steps; ++step) {
        MoveTo(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
    }
}

void WorkshopFinger::LetGo(glm::vec2 at, float settleSeconds)
{
    Release(at);
    m_World.TickSeconds(settleSeconds);
}

// Takes steps + 2 frames before settling: one for the press, one for each move and one for the
// release. Tests that must look at the crate in mid-drag call Hold and LetGo themselves.
void WorkshopFinger::Drag(glm::vec2 from, glm::vec2 to, int steps, float settleSeconds)
{
    Hold(from, to, steps);
    LetGo(to, settleSeconds);
}

}  // namespace support
