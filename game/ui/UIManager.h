// The one view manager: collects every screen under its root once, hides them all, and
// switches the current screen with an optional history to go back through. Screens shown
// by calling their own Show (money panel, weapons bag, unlock screen) are outside its
// bookkeeping.
#pragma once

#include "engine/scene/FieldListFwd.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"
#include "game/ui/UIView.h"

#include <vector>

namespace Tallowgate {

class UIManager final : public Singleton<UIManager> {
public:
    static void DeclareFields(engine::FieldList<UIManager>& f);

    // The first view that is a T, or nullptr.
    template <typename T>
    [[nodiscard]] T* GetView() const;
    // Show(view, keepInHistory) for the first view that is a T; nothing when there is none.
    template <typename T>
    void Show(bool keepInHistory);
    // Hides the current view (pushing it on the history when keepInHistory), shows `view`
    // and makes it the current view. Showing the current view again hides and re-shows it.
    void Show(UIView& view, bool keepInHistory);
    // Shows the view on top of the history without keeping the current one; nothing when the
    // history is empty.
    void GoBack();
    // Hides every view and clears the history.
    void Init();

    // The view shown by the last Show through the manager, or nullptr.
    [[nodiscard]] UIView* CurrentView() const { return m_CurrentView.Get(); }
    [[nodiscard]] std::size_t HistoryCount() const { return m_History.size(); }
    // Every view found under the root, in hierarchy order (destroyed ones read as null).
    [[nodiscard]] const std::vector<engine::Ref<UIView>>& Views() const { return m_Views; }
    [[nodiscard]] engine::ui::Canvas* GetCanvas() const { return m_Canvas.Get(); }
    [[nodiscard]] engine::ui::RectTransform* BackgroundLayer() const { return m_BackgroundLayer.Get(); }
    [[nodiscard]] engine::ui::RectTransform* ViewLayer() const { return m_ViewLayer.Get(); }

protected:
    void AwakeInstance() override;

private:
    void CollectViews();

    engine::Ref<engine::ui::Canvas> m_Canvas;
    engine::Ref<engine::ui::RectTransform> m_Root;
    engine::Ref<engine::ui::RectTransform> m_BackgroundLayer;
    engine::Ref<engine::ui::RectTransform> m_ViewLayer;

    std::vector<engine::Ref<UIView>> m_Views;
    engine::Ref<UIView> m_CurrentView;
    std::vector<engine::Ref<UIView>> m_History;
};

// --- template members ---

template <typename T>
T* UIManager::GetView() const
{
    for (const engine::Ref<UIView>& view : m_Views) {
        if (auto* typed = dynamic_cast<T*>(view.Get())) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T>
void UIManager::Show(bool keepInHistory)
{
    if (T* view = GetView<T>()) {
        Show(*view, keepInHistory);
    }
}

}  // namespace Tallowgate
