// The player's finger in the workshop, for the tests that drag crates: it presses, moves and
// lets go at screen points of the world's pointer, one frame of the test world after each, and
// finds where the grid's cells and the gun's slots show through the camera the test looks with.
// Built into the test binary that draws (the camera's projection is on the GL side).
#pragma once

#include "support/GameTestWorld.h"

#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>  // Required for: glm::vec2, glm::vec3

#include <functional>
#include <map>

namespace Tallowgate {
class AttachmentSlot;
}  // namespace Tallowgate

namespace support {

class WorkshopFinger {
public:
    // The camera a screen point is projected through, asked again at every projection (the
    // workshop camera moves while the workshop opens).
    using View = std::function<engine::Camera()>;
    using Cells = std::map<int, int>;  // cell -> crate level

    // How high over a cell's floor the middle of a crate stands, where a finger picks it up.
    static constexpr float k_CrateMiddle = 0.1f;

    // The finger on `world`'s pointer, looking through `view` (by default the main camera over
    // the pointer's screen).
    explicit WorkshopFinger(GameTestWorld& world, View view = {});

    [[nodiscard]] engine::Pointer& Pointer() const;

    // ---- Where things show ---------------------------------------------------------------
    [[nodiscard]] glm::vec2 ScreenOf(const glm::vec3& world) const;
    // The world point `height` over the floor of the merge grid's cell `position`.
    [[nodiscard]] static glm::vec3 CellPoint(int position, float height);
    [[nodiscard]] glm::vec2 CellOnScreen(int position, float height) const;
    // Where the finger picks up the crate lying in cell `position`.
    [[nodiscard]] glm::vec2 CrateOnScreen(int position) const { return CellOnScreen(position, k_CrateMiddle); }
    [[nodiscard]] glm::vec2 SlotOnScreen(const Tallowgate::AttachmentSlot& slot) const;
    // Slot `index` of the gun on the turntable.
    [[nodiscard]] glm::vec2 SlotOnScreen(int index) const;
    // The crates lying on the merge grid now.
    [[nodiscard]] static Cells LiveGrid();

    // ---- Touches, each followed by one frame ---------------------------------------------
    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release(glm::vec2 at);
    // Down and up again, then `settleSeconds` for what the tap started.
    void Tap(glm::vec2 at, float settleSeconds = 0.0f);
    // Press at `from` and move to `to` in `steps` even steps, so that the dragged crate's
    // trigger meets what it passes on the way.
    void Hold(glm::vec2 from, glm::vec2 to, int steps);
    // Lift the finger at `at`, then `settleSeconds` for the crate and the slot to settle.
    void LetGo(glm::vec2 at, float settleSeconds = 0.0f);
    void Drag(glm::vec2 from, glm::vec2 to, int steps, float settleSeconds = 0.0f);

private:
    GameTestWorld& m_World;
    View m_View;
};

}  // namespace support
