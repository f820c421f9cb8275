/*
 * Keeps one list of enabled canvases for the whole process, extended by OnEnable and shortened by
 * OnDisable, from which CollectRoots picks the outermost canvases of one world in draw order. The
 * size queries read the screen anew at each call, so no size is cached here.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::ui {

namespace {
// Every enabled canvas of every world, in the order they were enabled.
std::vector<Canvas*>& EnabledCanvases()
{
    // The list holds plain pointers and owns nothing, so OnDisable has to run before a canvas is
    // destroyed.
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool HasCanvasAbove(const SceneObject& object)
{
    // Starts at the parent so that a canvas does not find itself. A disabled canvas above does not
    // count, which makes the one below it a root.
    for (const SceneObject* up = object.Parent(); up; up = up->Parent()) {
        if (const auto* canvas = up->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}
}  // namespace

void Canvas::DeclareFields(FieldList<Canvas>& f)
{
    f.Add("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
        .Add("m_SortOrder", &Canvas::m_SortOrder)
        .Add("m_FitSafeArea", &Canvas::m_FitSafeArea);
}

void Canvas::CollectRoots(const World& world, std::vector<Canvas*>& out)
{
    out.clear();
    for (Canvas* canvas : EnabledCanvases()) {
        if (&canvas->GetWorld() == &world && !canvas->IsDestroyRequested() && !HasCanvasAbove(canvas->GetObject())) {
            out.push_back(canvas);
        }
    }
    // An insertion sort keeps canvases of one sort order in the order they were enabled, as a
    // stable sort would, without the buffer std::stable_sort takes from the heap every frame.
    const auto bySortOrder = [](const Canvas* a, const Canvas* b) { return a->m_SortOrder < b->m_SortOrder; };
    // Each step rotates one canvas into the sorted part before it. With orders 0, 2, 1 the last
    // step finds the slot before 2 and turns 2, 1 into 1, 2.
    for (auto it = out.begin(); it != out.end(); ++it) {
        std::rotate(std::upper_bound(out.begin(), it, *it, bySortOrder), it, it + 1);
    }
}

const Screen& Canvas::GetScreen() const
{
    // Static because a reference is returned, which must outlive the call when the world has no
    // PointerInput.
    static const Screen s_Default;
    const auto* input = GetWorld().GetSystem<PointerInput>();
    return input ? input->GetScreen() : s_Default;
}

float Canvas::ScaleFactor() const
{
    const glm::vec2 reference = m_ReferenceResolution;
    if (reference.x <= 0.0f || reference.y <= 0.0f) {
        if (m_WarnedReference) {
            return 1.0f;
        }
        m_WarnedReference = true;  // layout asks many times a frame: say it once
        spdlog::warn("Canvas on \"{}\": reference resolution {}x{} is not positive; drawing at scale 1",
                     GetObject().Name(), reference.x, reference.y);
        return 1.0f;
    }
    const glm::vec2 screen(GetScreen().Size());
    // With a reference of 1080 x 1920, a 540 x 1200 window gives min(0.5, 0.625) = 0.5, and Size()
    // is then 1080 x 2400 units.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

ScreenRect Canvas::PixelRect() const
{
    return {glm::vec2(0.0f), glm::vec2(GetScreen().Size())};
}

glm::vec2 Canvas::Size() const
{
    return glm::vec2(GetScreen().Size()) / ScaleFactor();
}

ScreenRect Canvas::ContentRect() const
{
    const float scale = ScaleFactor();
    const ScreenRect pixels = m_FitSafeArea ? GetScreen().SafeArea() : PixelRect();
    return {pixels.Min / scale, pixels.Max / scale};
}

void Canvas::OnEnable()
{
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable()
{
    auto& canvases = EnabledCanvases();
    // Keeps the others in the order they were enabled, which breaks ties between equal sort
    // orders.
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

}  // namespace engine::ui
