/*
 * Walks each root canvas and lets the graphics on every visited node append their own quads, so
 * the order of the walk becomes the draw order.
 */
#include "engine/ui/UiDrawListBuilder.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

void UiDrawListBuilder::Build(const World& world, UiDrawList& list)
{
    list.Clear();
    Canvas::CollectRoots(world, m_Canvases);
    for (const Canvas* canvas : m_Canvases) {
        UiTree::Walk(*canvas, [&list](const UiNode& node) {
            // Skips the graphics of a node that is fully faded.
            if (node.Alpha <= 0.0f) {
                return;
            }
            for (const auto& component : node.Object->Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (graphic && graphic->IsActiveAndEnabled()) {
                    graphic->Populate(node, list);
                }
            }
        });
    }
    // Comes after all canvases, since Populate may rasterise new glyphs in any of them.
    if (Font* font = Font::Default(); font && !list.Empty()) {
        font->FlushAtlas();  // glyphs drawn for the first time this frame
    }
}

}  // namespace engine::ui
