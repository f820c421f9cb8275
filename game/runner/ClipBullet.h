// One cartridge of a clip on the track. It waits see-through until a hit fills it, pops when
// it fills, and is hidden once it has flown into a gun's magazine. Its fading is a tint of
// its own renderers, so the other clips' cartridges, which share the material, keep theirs.
#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>  // Required for: the pop's size

#include <vector>

namespace Tallowgate {

class ClipBullet final : public engine::Component {
public:
    // A waiting cartridge is drawn at this alpha.
    static constexpr float k_HintAlpha = 0.5f;
    // The pop of a cartridge that fills.
    static constexpr glm::vec3 k_ShowPunch{0.4f, 0.4f, 0.4f};
    static constexpr float k_ShowPunchSeconds = 0.15f;

    static void DeclareFields(engine::FieldList<ClipBullet>& f);

    // Every renderer of the cartridge takes `alpha`, keeping its colour.
    void SetColorAlpha(float alpha);
    // Waiting: half see-through.
    void Hint() { SetColorAlpha(k_HintAlpha); }
    // Filled: a short pop, then fully drawn.
    void Show();
    // Gone into a magazine (or left behind when its clip is sent off part-filled).
    void Hide();

    // The alpha its first renderer is drawn at (1 with no renderer).
    [[nodiscard]] float Alpha();
    [[nodiscard]] const std::vector<engine::Ref<engine::MeshRenderer>>& Renderers() const { return m_Renderers; }

    void Awake() override;
    void OnEnable() override;

private:
    void CompleteTweens();
    // Lists every renderer of the cartridge when the template lists none. Run at creation and
    // again on first use: the clip hints its cartridges in its own creation, which may come first.
    void FindRenderers();

    // The renderers it fades; when the template lists none, every renderer of the cartridge.
    std::vector<engine::Ref<engine::MeshRenderer>> m_Renderers;
};

}  // namespace Tallowgate
