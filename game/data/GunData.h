// One row of the gun table: a gun's id, its template name and the base and maximum values
// its attachments move its stats between, and its income factor.
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>
#include <string>

namespace Tallowgate {

struct GunData {
    std::int32_t Id = 0;   // the key; the ids the save records use
    std::string Name;      // template, icon sprite and (with "_Preview") preview template name
    float BaseDamage = 0;  // damage per bullet with no attachments
    float MaxBaseDamage = 0;
    float BaseFireRate = 0;
    float MaxBaseFireRate = 0;
    float BaseRange = 0;
    float MaxBaseRange = 0;
    float Income = 0;      // multiplier of the money collected in a run

    static void DeclareColumns(CsvColumns<GunData>& c)
    {
        c.Add("Id", &GunData::Id)
            .Add("Name", &GunData::Name)
            .Add("BaseDamage", &GunData::BaseDamage)
            .Add("MaxBaseDamage", &GunData::MaxBaseDamage)
            .Add("BaseFireRate", &GunData::BaseFireRate)
            .Add("MaxBaseFireRate", &GunData::MaxBaseFireRate)
            .Add("BaseRange", &GunData::BaseRange)
            .Add("MaxBaseRange", &GunData::MaxBaseRange)
            .Add("Income", &GunData::Income);
    }
};

}  // namespace Tallowgate
