// The track stretch of TrackTestWorld with the shipped balance tables, for the bonus zone and
// the prize: zones built from the shipped template the way the loader places one (width and
// rows set before its first frame), and a stand-in for any collider the runner carries.
#pragma once

#include "tests/game/level/TrackTestWorld.h"

#include "game/core/Constant.h"
#include "game/data/DataManager.h"
#include "game/level/BonusZone.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace level_test {

class BonusTestWorld : public TrackTestWorld {
public:
    BonusTestWorld() { engine::Instantiate(World(), "DataManager"); }

    // A zone of the shipped template at `origin`, laid out over a track `width` wide.
    Tallowgate::BonusZone& Zone(const glm::vec3& origin, float width, int rows)
    {
        engine::SceneObject& object = engine::Instantiate(World(), "BonusZoneMarker", origin, glm::quat(1, 0, 0, 0));
        auto* zone = object.GetComponent<Tallowgate::BonusZone>();
        EXPECT_NE(zone, nullptr);
        zone->SetWidth(width);
        zone->SetRows(rows);
        Tick();  // lays out its blocks before its first frame
        return *zone;
    }

    // A small collider tagged like the runner (the runner's own, or a gun it carries) at `at`.
    engine::SceneObject& RunnerPart(const glm::vec3& at)
    {
        engine::SceneObject& part = World().CreateObject("RunnerPart");
        part.SetTag(std::string(Constant::Tag::Player));
        part.GetTransform().SetPosition(at);
        auto& box = part.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(glm::vec3(0.2f));
        return part;
    }
};

}  // namespace level_test
