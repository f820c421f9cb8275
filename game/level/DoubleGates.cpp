// A pair of gates: composite stored data, the link between the two, and their shared start.
#include "game/level/DoubleGates.h"

#include "game/level/CompositeStoredData.h"

namespace Tallowgate {

std::vector<Gate*> DoubleGates::Gates() const
{
    std::vector<Gate*> gates;
    for (const engine::Ref<Gate>& gate : m_Gates) {
        if (Gate* live = gate.Get()) {
            gates.push_back(live);
        }
    }
    return gates;
}

std::vector<SpawnableObjectData> DoubleGates::GetStoredDatas() const
{
    std::vector<const Spawnable*> parts;
    for (const engine::Ref<Gate>& gate : m_Gates) {
        parts.push_back(gate.Get());
    }
    std::erase(parts, nullptr);
    return CompositeStoredData::Write(Spawnable::GetStoredDatas(), parts);
}

void DoubleGates::SetStoredDatas(const std::vector<SpawnableObjectData>& datas)
{
    Spawnable::SetStoredDatas(datas);
    // Indices follow the template's gate list, so a missing gate keeps its place empty.
    std::vector<Spawnable*> parts;
    for (const engine::Ref<Gate>& gate : m_Gates) {
        parts.push_back(gate.Get());
    }
    CompositeStoredData::ApplyParts(datas, parts, StoredDataOwner());
}

void DoubleGates::StartZMove()
{
    if (m_ZMove) {
        CheckZMove();
    }
    for (const engine::Ref<Gate>& ref : m_Gates) {  // no list of its own: a gate is hit mid-run
        if (Gate* gate = ref.Get()) {
            gate->StartZMove();
        }
    }
}

void DoubleGates::Awake()
{
    Spawnable::Awake();
    const std::vector<Gate*> gates = Gates();
    for (Gate* gate : gates) {
        gate->SetPair(this);
    }
    if (gates.size() >= 2) {
        gates[0]->SetConnectingGate(gates[1]);
        gates[1]->SetConnectingGate(gates[0]);
    }
}

}  // namespace Tallowgate
