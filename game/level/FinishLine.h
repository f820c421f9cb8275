// The end of the track: when the runner crosses it, the camera turns to the bonus view and
// the loader sizes the bonus zone to the runner's firepower. That happens once per run: a
// runner thrown back over the line and crossing again changes nothing.
#pragma once

#include "game/level/Spawnable.h"

#include "engine/scene/FieldList.h"

#include <string_view>

namespace Tallowgate {

class FinishLine final : public Spawnable {
public:
    static constexpr std::string_view k_PlayerTag = "Player";

    static void DeclareFields(engine::FieldList<FinishLine>& f) { DeclareBaseFields(f); }

    // Crossed in this run.
    [[nodiscard]] bool IsCrossed() const { return m_Crossed; }
    // A new run: the line can be crossed again.
    void ResetSpawnable() override { m_Crossed = false; }
    // The runner crosses: the bonus view and the loader's bonus-zone check, once per run.
    void Cross();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool m_Crossed = false;
};

}  // namespace Tallowgate
