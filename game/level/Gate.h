// A stat gate across the track: passing it changes damage, fire rate or range of every gun
// the runner carries by its value, which may be negative. Each bullet that hits it raises
// the value by one whatever its damage, so shooting a bad gate makes it better; the panels
// turn from the loss colour to the gain colour the moment the value reaches 0. Two gates
// side by side (DoubleGates) are linked: taking one removes the other.
#pragma once

#include "game/level/Spawnable.h"
#include "game/level/StoredValue.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/NamedEnumCodec.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: colours

#include <array>
#include <string_view>
#include <vector>

namespace Tallowgate {

class Bullet;
class DoubleGates;

class Gate final : public Spawnable {
public:
    enum class GateType { Damage = 0, FireRate = 1, Range = 2 };
    static constexpr std::array<StoredEnumName<GateType>, 3> k_TypeNames{
        {{GateType::Damage, "Damage"}, {GateType::FireRate, "FireRate"}, {GateType::Range, "Range"}}};
    static constexpr std::array<std::string_view, 3> k_TypeFieldNames{"Damage", "FireRate", "Range"};

    static constexpr std::string_view k_StoredDataKeyType = "Type";
    static constexpr std::string_view k_StoredDataKeyValue = "Value";
    // The value label swells by this much on every change.
    static constexpr float k_PunchSize = 0.4f;
    static constexpr float k_PunchSeconds = 0.15f;

    static void DeclareFields(engine::FieldList<Gate>& f);

    // ---- Properties -------------------------------------------------------------------
    [[nodiscard]] GateType Type() const { return m_GateType; }
    [[nodiscard]] float Value() const { return m_Value; }
    // Taken by the runner, or its partner was.
    [[nodiscard]] bool IsApplied() const { return m_Applied; }
    [[nodiscard]] const glm::vec4& GateColor() const { return m_GateColor; }
    // Tints every coloured part; the same colour again does nothing.
    void SetGateColor(const glm::vec4& color);
    [[nodiscard]] Gate* ConnectingGate() const { return m_ConnectingGate.Get(); }
    void SetConnectingGate(Gate* gate) { m_ConnectingGate = gate; }
    // The pair this gate stands in, told by the pair itself.
    void SetPair(DoubleGates* pair);
    // The stat's name as the title shows it ("Fire Rate").
    [[nodiscard]] static std::string_view TitleOf(GateType type);
    // The value as the label shows it: "+3", "-2.5", "+0".
    [[nodiscard]] static std::string ValueTextOf(float value);

    // ---- Operations -------------------------------------------------------------------
    void ResetSpawnable() override { m_Applied = false; }
    [[nodiscard]] std::vector<SpawnableObjectData> GetStoredDatas() const override;
    void SetStoredDatas(const std::vector<SpawnableObjectData>& datas) override;
    void UpdateTitleText();
    // Shows the signed value in the gain or loss colour, with a punch; nothing once applied.
    void UpdateValueText();
    // The runner passes: its guns take the change, the partner goes, and so does this gate.
    void ActivateGate();
    // A bullet hit: the value rises by one; a bullet that does not penetrate ends there.
    void OnBulletHit(Bullet& bullet);
    void AddValue(float value);
    // Starts the forward move of a gate that has one (its pair's first hit).
    void StartZMove();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The value label and tint; with `punch` the label swells as on a change.
    void ShowValue(bool punch);
    void CompleteLabelTweens();

    GateType m_GateType = GateType::Damage;
    float m_Value = 0.0f;
    engine::Ref<engine::TextLabel> m_TitleText;
    engine::Ref<engine::TextLabel> m_ValueText;
    std::vector<engine::Ref<engine::MeshRenderer>> m_ColorRenderers;
    glm::vec4 m_PositiveValueColor{0.2f, 0.8f, 0.3f, 0.6f};
    glm::vec4 m_NegativeValueColor{0.9f, 0.2f, 0.2f, 0.6f};
    bool m_FirstHit = true;
    bool m_Applied = false;
    glm::vec4 m_GateColor{1.0f};
    engine::Ref<Gate> m_ConnectingGate;
    engine::Ref<DoubleGates> m_Pair;
};

}  // namespace Tallowgate

template <>
struct engine::FieldCodec<Tallowgate::Gate::GateType>
    : engine::NamedEnumCodec<Tallowgate::Gate::GateType, Tallowgate::Gate::k_TypeFieldNames> {};

namespace Tallowgate {

inline void Gate::DeclareFields(engine::FieldList<Gate>& f)
{
    DeclareBaseFields(f);
    f.Add("m_GateType", &Gate::m_GateType)
        .Add("m_Value", &Gate::m_Value)
        .Add("m_TitleText", &Gate::m_TitleText)
        .Add("m_ValueText", &Gate::m_ValueText)
        .Add("m_ColorRenderers", &Gate::m_ColorRenderers)
        .Add("m_PositiveValueColor", &Gate::m_PositiveValueColor)
        .Add("m_NegativeValueColor", &Gate::m_NegativeValueColor);
}

}  // namespace Tallowgate
