// One object placed on a level's track: what to create, where, how large, and the stored
// data that configures that one object.
#pragma once

#include "game/level/SpawnableObjectData.h"

#include "engine/scene/FieldList.h"

#include <glm/glm.hpp>  // Required for: poses and colours

#include <vector>

namespace Tallowgate {

struct SpawnableObject {
    engine::TemplateRef SpawnableTemplate;  // none: the record is skipped
    glm::vec3 Position{0.0f};               // world position
    glm::vec3 EulerAngles{0.0f};            // degrees about x, y and z
    glm::vec3 Scale{1.0f};
    glm::vec4 BaseColor{1.0f};              // authoring colour; the game does not read it
    std::vector<SpawnableObjectData> Datas;
    bool SnapToGrid = true;                 // authoring flag; the game does not read it

    static void DeclareFields(engine::FieldList<SpawnableObject>& f)
    {
        f.Add("SpawnableTemplate", &SpawnableObject::SpawnableTemplate)
            .Add("Position", &SpawnableObject::Position)
            .Add("EulerAngles", &SpawnableObject::EulerAngles)
            .Add("Scale", &SpawnableObject::Scale)
            .Add("BaseColor", &SpawnableObject::BaseColor)
            .Add("Datas", &SpawnableObject::Datas)
            .Add("SnapToGrid", &SpawnableObject::SnapToGrid);
    }
};

}  // namespace Tallowgate
