// A bullet-mode gate: passing it switches the runner's bullets to split, penetrating or
// incendiary, but only once it has been unlocked by a number of bullet hits. Its icon fills
// as the hits add up, so the player sees how much shooting is left.
#pragma once

#include "game/level/Spawnable.h"
#include "game/level/StoredValue.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/NamedEnumCodec.h"
#include "engine/scene/Ref.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowgate {

class Bullet;

class FunctionalGate final : public Spawnable {
public:
    enum class GateType { Split = 0, Penetration = 1, Incendiary = 2 };
    static constexpr std::array<StoredEnumName<GateType>, 3> k_TypeNames{
        {{GateType::Split, "Split"}, {GateType::Penetration, "Penetration"}, {GateType::Incendiary, "Incendiary"}}};
    static constexpr std::array<std::string_view, 3> k_TypeFieldNames{"Split", "Penetration", "Incendiary"};

    static constexpr std::string_view k_StoredDataKeyType = "Type";
    static constexpr std::string_view k_StoredDataKeyValue = "Value";
    static constexpr float k_PunchSize = 0.4f;
    static constexpr float k_PunchSeconds = 0.15f;
    // The icon's fill closes this fraction of the gap per second (times the frame time).
    static constexpr float k_FillRate = 20.0f;

    static void DeclareFields(engine::FieldList<FunctionalGate>& f);

    // ---- Properties -------------------------------------------------------------------
    [[nodiscard]] GateType Type() const { return m_GateType; }
    // Bullet hits needed to unlock it.
    [[nodiscard]] int Value() const { return m_Value; }
    [[nodiscard]] int Hits() const { return m_Hits; }
    [[nodiscard]] bool IsAvailable() const { return m_Available; }
    [[nodiscard]] bool IsApplied() const { return m_Applied; }
    // Counted hits over the hits needed, 0 to 1; a gate needing none is full after one hit.
    [[nodiscard]] float Progress() const { return m_Progress; }
    [[nodiscard]] static std::string_view TitleOf(GateType type);
    // The progress of `hits` counted towards `needed`, clamped to 0..1.
    [[nodiscard]] static float ProgressOf(int hits, int needed);

    // ---- Operations -------------------------------------------------------------------
    // Locked again with no counted hits; the icon keeps its fill until the next hit.
    void ResetSpawnable() override;
    [[nodiscard]] std::vector<SpawnableObjectData> GetStoredDatas() const override;
    void SetStoredDatas(const std::vector<SpawnableObjectData>& datas) override;
    // The title and both icons for the mode.
    void UpdateType();
    // The progress from the hits, with a punch of the icon; nothing once applied.
    void UpdateValue();
    // The runner passes: an unlocked gate gives its mode and goes; a locked one stays.
    void ActivateGate();
    // A bullet hit counts towards unlocking; a bullet that does not penetrate ends there.
    void OnBulletHit(Bullet& bullet);

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    [[nodiscard]] const std::string& SpriteOf(GateType type) const;
    void FollowProgress(float dt);

    GateType m_GateType = GateType::Split;
    int m_Value = 0;
    engine::Ref<engine::TextLabel> m_TitleText;
    engine::Ref<engine::SpriteRenderer> m_IconImageBg;
    engine::Ref<engine::SpriteRenderer> m_IconImage;
    std::string m_SplitSprite;
    std::string m_PenetrationSprite;
    std::string m_IncendiarySprite;
    bool m_Available = false;
    bool m_Applied = false;
    int m_Hits = 0;
    float m_Progress = 0.0f;
};

}  // namespace Tallowgate

template <>
struct engine::FieldCodec<Tallowgate::FunctionalGate::GateType>
    : engine::NamedEnumCodec<Tallowgate::FunctionalGate::GateType, Tallowgate::FunctionalGate::k_TypeFieldNames> {};

namespace Tallowgate {

inline void FunctionalGate::DeclareFields(engine::FieldList<FunctionalGate>& f)
{
    DeclareBaseFields(f);
    f.Add("m_GateType", &FunctionalGate::m_GateType)
        .Add("m_Value", &FunctionalGate::m_Value)
        .Add("m_TitleText", &FunctionalGate::m_TitleText)
        .Add("m_IconImageBg", &FunctionalGate::m_IconImageBg)
        .Add("m_IconImage", &FunctionalGate::m_IconImage)
        .Add("m_SplitSprite", &FunctionalGate::m_SplitSprite)
        .Add("m_PenetrationSprite", &FunctionalGate::m_PenetrationSprite)
        .Add("m_IncendiarySprite", &FunctionalGate::m_IncendiarySprite);
}

}  // namespace Tallowgate
