// A stretch of track with the shipped reload zone, the shipped runner carrying the shipped
// pistol (whose model has a magazine and a reload animation) and shipped clips filled on the
// spot. Clips are delivered and the runner arrives through the physics, as in a run.
#pragma once

#include "tests/game/level/TrackTestWorld.h"

#include "game/level/LevelConveyor.h"
#include "game/runner/Clip.h"
#include "game/runner/ClipBullet.h"
#include "game/runner/Magazine.h"
#include "game/runner/ReloadZone.h"

#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

namespace runner_test {

class ReloadZoneFixture {
public:
    // The zone stands here; the belt's end, where clips stop, is a unit before it.
    static constexpr glm::vec3 k_ZonePlace{-3.6f, 0.0f, 30.0f};
    static constexpr glm::vec3 k_BeltEnd{-3.6f, 0.1f, 29.0f};

    ReloadZoneFixture()
    {
        engine::World& world = Track().World();
        engine::SceneObject& pistol = engine::Instantiate(world, "Pistol");
        pistol.GetComponent<Tallowgate::PlayerGun>()->SetGunData(TrackGunRow());
        Runner().SetUpMainGun(pistol);
        Track().Tick(60);
        Runner().StartRun();  // the pistol alone in the line-up
        Runner().StopAll();
        m_Zone = engine::Instantiate(world, "ReloadZoneMarker", k_ZonePlace, glm::quat(1, 0, 0, 0))
                     .GetComponent<Tallowgate::ReloadZone>();
        EXPECT_NE(m_Zone, nullptr);
        m_Zone->SetBulletRequiresCount(5);
    }

    static Tallowgate::GunData TrackGunRow()
    {
        Tallowgate::GunData row;
        row.Name = "Pistol";
        row.BaseDamage = 2.0f;
        row.BaseFireRate = 10.0f;
        row.BaseRange = 12.0f;
        return row;
    }

    [[nodiscard]] level_test::TrackTestWorld& Track() { return m_Track; }
    [[nodiscard]] engine::World& World() { return m_Track.World(); }
    [[nodiscard]] Tallowgate::PlayerController& Runner() { return m_Track.Runner(); }
    [[nodiscard]] Tallowgate::ReloadZone& Zone() { return *m_Zone; }

    // A shipped clip standing on the track with `filled` of its six cartridges filled.
    Tallowgate::Clip& MakeClip(int filled, const glm::vec3& where = {5.0f, 0.0f, 5.0f})
    {
        auto& clip = m_Track.Place<Tallowgate::Clip>("Clip", where);
        for (int i = 0; i < filled; ++i) {
            clip.AddBullet();
        }
        return clip;
    }
    // A clip sent off and set down where the belt ends, inside the zone: it arrives next step.
    Tallowgate::Clip& Deliver(int filled)
    {
        Tallowgate::Clip& clip = MakeClip(filled);
        clip.Apply();
        clip.GetTransform().SetPosition(k_BeltEnd);
        return clip;
    }
    // The runner walks into the zone.
    void Arrive() { m_Track.PutRunner(0.0f, k_ZonePlace.z - 2.0f); }
    // Cartridges for `total`: full clips of six and one with the rest.
    void DeliverCartridges(int total)
    {
        for (; total > 0; total -= 6) {
            (void)Deliver(std::min(total, 6));
        }
    }
    [[nodiscard]] int CurrentCount() const
    {
        const Tallowgate::Magazine* magazine = m_Zone->CurrentMagazine();
        return magazine ? magazine->BulletCount() : -1;
    }

    void Tick(int frames = 1) { m_Track.Tick(frames); }
    void TickSeconds(float seconds) { m_Track.TickSeconds(seconds); }

private:
    level_test::TrackTestWorld m_Track;
    Tallowgate::ReloadZone* m_Zone = nullptr;
};

}  // namespace runner_test
