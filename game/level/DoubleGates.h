// Two stat gates side by side, one placed object: the runner can take only one of them.
// The pair carries both gates' settings in its stored data (each gate's keys with "_" and
// the gate's index), links the gates to each other, and, when it moves forward, starts
// moving on the first bullet that hits either gate.
#pragma once

#include "game/level/Gate.h"
#include "game/level/Spawnable.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Tallowgate {

class DoubleGates final : public Spawnable {
public:
    static void DeclareFields(engine::FieldList<DoubleGates>& f)
    {
        DeclareBaseFields(f);
        f.Add("m_Gates", &DoubleGates::m_Gates);
    }

    // The pair's gates in stored-data order; gates already taken are left out.
    [[nodiscard]] std::vector<Gate*> Gates() const;

    [[nodiscard]] std::vector<SpawnableObjectData> GetStoredDatas() const override;
    void SetStoredDatas(const std::vector<SpawnableObjectData>& datas) override;
    // The first hit on either gate: the pair (and each gate that moves on its own) moves off.
    void StartZMove();

    void Awake() override;

private:
    std::vector<engine::Ref<Gate>> m_Gates;
};

}  // namespace Tallowgate
