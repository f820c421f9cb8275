// One row of the gun table: a gun's id, its template name and the base and maximum values
// its attachments move its stats between, and its income factor.
#pragma once

#include "game/data/CsvColumns.h"

#include <cstdint>
#include <string>

namespace Tallowgate {

struct GunData {
    // What a row may hold at all; the content check judges balance within these.
    static constexpr CsvBounds k_IdBounds{0, 1'000'000};
    static constexpr CsvBounds k_DamageBounds{0, 1'000'000};
    static constexpr CsvBounds k_FireRateBounds{0, 1'000};  // shots grow 0.08 a second per point
    static constexpr CsvBounds k_RangeBounds{0, 500};       // a track is a few hundred units long
    // Income multiplies 32-bit money in 64 bits: a factor up to this can never overflow there.
    static constexpr CsvBounds k_IncomeBounds{0, 1'000'000};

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
        c.Add("Id", &GunData::Id, k_IdBounds)
            .Add("Name", &GunData::Name)
            .Add("BaseDamage", &GunData::BaseDamage, k_DamageBounds)
            .Add("MaxBaseDamage", &GunData::MaxBaseDamage, k_DamageBounds)
            .Add("BaseFireRate", &GunData::BaseFireRate, k_FireRateBounds)
            .Add("MaxBaseFireRate", &GunData::MaxBaseFireRate, k_FireRateBounds)
            .Add("BaseRange", &GunData::BaseRange, k_RangeBounds)
            .Add("MaxBaseRange", &GunData::MaxBaseRange, k_RangeBounds)
            .Add("Income", &GunData::Income, k_IncomeBounds);
    }
};

}  // namespace Tallowgate
