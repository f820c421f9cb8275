// Magazines: counting cartridges in and their flight to the entrance.
#include "game/runner/Magazine.h"

#include "game/runner/ClipBullet.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

namespace Tallowgate {

void Magazine::DeclareFields(engine::FieldList<Magazine>& f)
{
    // Capacity and count are the zone's business at run time: a copy of a gun must not carry
    // over what the gun it was copied from held.
    f.Add("m_BulletEntrance", &Magazine::m_BulletEntrance);
}

engine::SceneObject& Magazine::BulletEntrance() const
{
    engine::SceneObject* entrance = m_BulletEntrance.GetLive();
    return entrance ? *entrance : GetObject();
}

bool Magazine::LoadBullet(ClipBullet& bullet)
{
    if (IsFull()) {
        return false;
    }
    ++m_BulletCount;  // counted now: the zone sees the magazine fill before the flight lands
    const engine::Transform& entrance = BulletEntrance().GetTransform();
    engine::Transform& cartridge = bullet.GetTransform();
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    const engine::Ref<ClipBullet> flying = &bullet;
    tweens.CreateSequence(engine::TweenTarget::Of(cartridge))
        .Append(tweens.Jump(cartridge, entrance.Position(), k_FlightHeight, 1, k_FlightSeconds))
        .Join(tweens.Rotate(cartridge, entrance.Rotation(), k_TurnSeconds))
        .OnComplete([flying] {
            if (ClipBullet* landed = flying.Get()) {
                landed->Hide();
            }
        });
    return true;
}

}  // namespace Tallowgate
