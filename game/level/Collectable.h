// A placed pickup that only records that the runner touched it.
#pragma once

#include "game/level/Spawnable.h"

#include "engine/scene/FieldList.h"

namespace Tallowgate {

class Collectable final : public Spawnable {
public:
    static void DeclareFields(engine::FieldList<Collectable>& f)
    {
        DeclareBaseFields(f);
        f.Add("m_Count", &Collectable::m_Count);
    }

    // Set on the template; the run does not read it.
    int m_Count = 0;

    [[nodiscard]] bool IsCollected() const { return m_Collected; }
    void Collect() { m_Collected = true; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool m_Collected = false;
};

}  // namespace Tallowgate
