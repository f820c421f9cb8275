// The magazine of a gun model: how many cartridges the gun waiting in the reload zone still
// needs, and the entrance the cartridges fly into. The zone sets the capacity of each copy it
// makes; a copy starts empty whatever the gun it was copied from held.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Tallowgate {

class ClipBullet;

class Magazine final : public engine::Component {
public:
    // A cartridge's flight from its clip into the magazine.
    static constexpr float k_FlightHeight = 1.0f;
    static constexpr float k_FlightSeconds = 0.3f;
    static constexpr float k_TurnSeconds = 0.2f;

    static void DeclareFields(engine::FieldList<Magazine>& f);

    [[nodiscard]] int Capacity() const { return m_Capacity; }
    void SetCapacity(int capacity) { m_Capacity = capacity; }
    [[nodiscard]] int BulletCount() const { return m_BulletCount; }
    void SetBulletCount(int count) { m_BulletCount = count; }
    // Cartridges still missing.
    [[nodiscard]] int RequiredCount() const { return m_Capacity - m_BulletCount; }
    [[nodiscard]] bool IsFull() const { return m_BulletCount >= m_Capacity; }
    // Where cartridges enter: the entrance, or the magazine itself when the model names none.
    [[nodiscard]] engine::SceneObject& BulletEntrance() const;

    // Counts `bullet` in at once and flies it to the entrance, where it is hidden. A full
    // magazine takes nothing: the cartridge stays where it is and false is returned.
    bool LoadBullet(ClipBullet& bullet);

private:
    engine::Ref<engine::SceneObject> m_BulletEntrance;
    int m_Capacity = 0;
    int m_BulletCount = 0;
};

}  // namespace Tallowgate
