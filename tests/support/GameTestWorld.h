// The world the game's tests play in: the game's types registered, the shipped content, and
// frames ticked at a fixed 60 a second. The level's and the runner's test worlds build on it.
#pragma once

#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"

#include "engine/core/SpriteLibrary.h"
#include "engine/scene/Content.h"
#include "engine/scene/World.h"

#include <memory>

namespace support {

inline constexpr float k_FixedDt = 1.0f / 60.0f;
inline constexpr int k_FixedFramesPerSecond = 60;

class GameTestWorld {
public:
    GameTestWorld()
    {
        Tallowgate::RegisterGameTypes();
        m_World.SetContent(std::make_shared<engine::Content>(Tallowgate::GameSession::DefaultAssetsFolder()));
        // The shipped sprites, as the game loads them: the workshop's badges and the crates show them.
        Tallowgate::GameSession::LoadSprites(m_World.GetContent(), m_World.Services().Get<engine::SpriteLibrary>());
    }

    [[nodiscard]] engine::World& World() { return m_World; }

    // `frames` frames of 1/60 s.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_World.Tick(k_FixedDt);
        }
    }
    // As many whole frames as make `seconds` (to the nearest frame).
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * k_FixedFramesPerSecond + 0.5f)); }

protected:
    engine::World m_World;
};

}  // namespace support
