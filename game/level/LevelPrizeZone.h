// The prize area at the end of the track: a platform showing the next gun the player can win
// (its preview, or a default prize when the gun has none). The runner reaching it ends the run
// once: with that gun's unlock when the gun table has it, plainly when there is no next gun.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

namespace Tallowgate {

class LevelPrizeZone final : public engine::Component {
public:
    static void DeclareFields(engine::FieldList<LevelPrizeZone>& f)
    {
        f.Add("m_PrizePos", &LevelPrizeZone::m_PrizePos)
            .Add("m_DefaultPrizeTemplate", &LevelPrizeZone::m_DefaultPrizeTemplate);
    }

    // The runner has reached the prize in this run.
    [[nodiscard]] bool PlayerArrived() const { return m_PlayerArrived; }
    // The prize on show, or null.
    [[nodiscard]] engine::SceneObject* Prize() const { return m_Prize.GetLive(); }

    // Shows gun `gunId`'s preview on the prize spot, or the default prize when the gun has
    // none; replaces a prize shown before.
    void SetUpPrize(int gunId);
    // The runner arrived: the run ends, the first time only.
    void OnPlayerArrived();

    // Shows the progress record's next gun, unless the level is being authored.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The progress record's next gun, or 0 (logged) without a save store.
    [[nodiscard]] static int NextGunId();

    engine::Ref<engine::SceneObject> m_PrizePos;
    engine::TemplateRef m_DefaultPrizeTemplate;
    engine::Ref<engine::SceneObject> m_Prize;
    bool m_PlayerArrived = false;
};

}  // namespace Tallowgate
