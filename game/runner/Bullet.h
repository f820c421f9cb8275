// A bullet: a pooled object that flies straight at a fixed speed until it has covered its
// range along the track, or until it hits a target and is not penetrating. Targets tell it
// it hit them through HitTarget; it then goes back to its pool. Its motion is integrated by
// hand each frame, with no physics forces.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

#include <glm/glm.hpp>  // Required for: positions and directions

namespace Tallowgate {

class Bullet : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<Bullet>& f);

    // Damage dealt to what it hits (copied from the gun at firing).
    [[nodiscard]] float Damage() const { return m_Damage; }
    void SetDamage(float damage) { m_Damage = damage; }
    // Units per second.
    [[nodiscard]] float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    // Distance along z after which the bullet goes back to its pool.
    [[nodiscard]] float MaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    // A penetrating bullet flies on through every target it hits.
    [[nodiscard]] bool IsPenetration() const { return m_IsPenetration; }
    void SetPenetration(bool penetration) { m_IsPenetration = penetration; }
    // Flying: fired and neither released nor switched off since. A target applies a hit
    // only while this holds, so a bullet that already ended its flight harms nothing more.
    [[nodiscard]] bool IsActive() const { return m_IsActive; }
    // The unit direction of flight (zero for a direction too short to have one).
    [[nodiscard]] const glm::vec3& FlyDirect() const { return m_FlyDirect; }

    // Starts the flight from where the bullet stands, along `direction` (normalised here).
    void Fire(const glm::vec3& direction);
    // Called by a target after it applied the hit: a bullet that does not penetrate ends
    // its flight. Does nothing once the flight has ended.
    void HitTarget();
    // Ends the flight and gives the bullet back to its pool, once per flight.
    void Destory();

    void Update() override;
    // Switched off by other means (its pool gave it back, the level was unloaded): the
    // flight is over, and a late hit or release must not touch the object's next user.
    void OnDisable() override { m_IsActive = false; }

private:
    float m_Damage = 1.0f;
    float m_Speed = 10.0f;
    float m_MaxDistance = 5.0f;
    glm::vec3 m_FlyDirect{0.0f, 0.0f, 1.0f};
    bool m_IsActive = false;
    bool m_IsPenetration = false;
    float m_StartPositionZ = 0.0f;
    glm::vec3 m_Pos{0.0f};
};

}  // namespace Tallowgate
