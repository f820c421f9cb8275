// A block on the track showing a number, its hit points: bullets take their damage off it,
// and at 0 it is dead for good: it no longer reacts, falls over and is gone. Targets are
// obstacles that also drop money when shot down, and fall (throwing the runner back) when the
// runner runs into them. However many bullets hit it in the step that kills it, it dies and
// falls once.
#pragma once

#include "game/level/Spawnable.h"

#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: the fall's angles

#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

class Bullet;

class Obstacle : public Spawnable {
public:
    static constexpr std::string_view k_StoredDataKeyValue = "Value";
    // The block swells by this much on every change of its number.
    static constexpr float k_PunchSize = 0.1f;
    static constexpr float k_PunchSeconds = 0.15f;
    // A dead obstacle turns a quarter forward over this long, then its object goes.
    static constexpr glm::vec3 k_FallEuler{90.0f, 0.0f, 0.0f};
    static constexpr float k_FallSeconds = 0.5f;

    template <class Self>
    static void DeclareObstacleFields(engine::FieldList<Self>& f)
    {
        DeclareBaseFields(f);
        f.Add("m_Value", &Obstacle::m_Value).Add("m_ValueText", &Obstacle::m_ValueText);
    }
    static void DeclareFields(engine::FieldList<Obstacle>& f) { DeclareObstacleFields(f); }

    // ---- Properties -------------------------------------------------------------------
    // Hit points left.
    [[nodiscard]] float Value() const { return m_Value; }
    // Sets the hit points, never below 0; at 0 the obstacle dies.
    void SetValue(float value);
    // The hit points it was placed with (its template's, or its stored data's).
    [[nodiscard]] float AuthoredValue() const { return m_AuthoredValue; }
    [[nodiscard]] bool IsDestroyed() const { return m_Destroyed; }
    // The number as the label shows it: rounded up to a whole number (2.1 shows 3).
    [[nodiscard]] static std::string ValueTextOf(float value);

    // ---- Operations -------------------------------------------------------------------
    [[nodiscard]] std::vector<SpawnableObjectData> GetStoredDatas() const override;
    void SetStoredDatas(const std::vector<SpawnableObjectData>& datas) override;
    void UpdateValueText();
    // Death: stops, stops swelling, no longer takes hits or touches, and falls over.
    virtual void OnDead() { Fall(); }
    // The runner ran into it; a plain obstacle does nothing.
    virtual void OnHitPlayer() {}
    // A bullet hit: its damage comes off; a bullet that does not penetrate ends there.
    void OnBulletHit(Bullet& bullet);

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // The death step, once: false (and nothing done) when the obstacle is already dead.
    bool Die();
    // The death step and the fall, once: a quarter turn forward, then the object is destroyed.
    // False (and nothing done) when the obstacle is already dead.
    bool Fall();
    void CompleteOwnTweens();

private:
    float m_Value = 0.0f;
    engine::Ref<engine::TextLabel> m_ValueText;
    float m_AuthoredValue = 0.0f;
    bool m_Destroyed = false;
    engine::Ref<engine::Collider> m_Collider;
    bool m_FirstHit = true;
};

}  // namespace Tallowgate
