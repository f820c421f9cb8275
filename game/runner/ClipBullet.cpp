// Cartridges: their fade, pop and hiding.
#include "game/runner/ClipBullet.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTarget.h"

namespace Tallowgate {

namespace {
// The pop swings out once and comes straight back.
constexpr int k_ShowPunchVibrato = 0;
// The constants go to PunchScale in Show; the vibrato is an int and the elasticity a float, so
// mind the argument order.
constexpr float k_ShowPunchElasticity = 1.0f;
}  // namespace

void ClipBullet::DeclareFields(engine::FieldList<ClipBullet>& f)
{
    f.Add("m_Renderers", &ClipBullet::m_Renderers);
}

void ClipBullet::Awake()
{
    FindRenderers();
}

void ClipBullet::FindRenderers()
{
    // A list from the template or from an earlier search is kept, which makes repeated calls
    // harmless. A search that found nothing leaves the list empty, so the next call searches
    // again.
    if (!m_Renderers.empty()) {
        return;
    }
    std::vector<engine::MeshRenderer*> renderers;
    GetObject().GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        m_Renderers.emplace_back(renderer);
    }
}

void ClipBullet::OnEnable()
{
    CompleteTweens();
}

void ClipBullet::CompleteTweens()
{
    // The target is the transform, the same one Show gives to PunchScale, so this reaches the pop.
    engine::TweenSystem::Of(GetWorld()).Kill(engine::TweenTarget::Of(GetTransform()), true);
}

void ClipBullet::SetColorAlpha(float alpha)
{
    FindRenderers();
    for (const engine::Ref<engine::MeshRenderer>& ref : m_Renderers) {
        // References that no longer lead to a renderer are skipped.
        if (engine::MeshRenderer* renderer = ref.Get()) {
            glm::vec4 color = renderer->Color();
            color.a = alpha;
            renderer->SetColor(color);
        }
    }
}

void ClipBullet::Show()
{
    // A pop still running is ended first, so the new one does not start from a swollen scale and
    // leave the cartridge enlarged.
    CompleteTweens();
    engine::TweenSystem::Of(GetWorld())
        .PunchScale(GetTransform(), k_ShowPunch, k_ShowPunchSeconds, k_ShowPunchVibrato, k_ShowPunchElasticity);
    SetColorAlpha(1.0f);
}

void ClipBullet::Hide()
{
    GetObject().SetActive(false);
}

float ClipBullet::Alpha()
{
    // SetColorAlpha gives all renderers one alpha, so the first one found can answer for the rest.
    FindRenderers();
    for (const engine::Ref<engine::MeshRenderer>& ref : m_Renderers) {
        if (const engine::MeshRenderer* renderer = ref.Get()) {
            return renderer->Color().a;
        }
    }
    return 1.0f;
}

}  // namespace Tallowgate
