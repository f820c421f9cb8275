// The view manager's registry and history.
#include "game/ui/UIManager.h"

#include "engine/scene/FieldList.h"

#include <spdlog/spdlog.h>

namespace Tallowgate {

// Gathers the views under m_Root, hides them all, then keeps one current view that Show switches
// and GoBack returns from, using a stack of earlier ones. AwakeInstance collects before it calls
// Init, because Init hides what m_Views holds.
void UIManager::DeclareFields(engine::FieldList<UIManager>& f)
{
    f.Add("m_Canvas", &UIManager::m_Canvas)
        .Add("m_Root", &UIManager::m_Root)
        .Add("m_BackgroundLayer", &UIManager::m_BackgroundLayer)
        .Add("m_ViewLayer", &UIManager::m_ViewLayer);
}

void UIManager::AwakeInstance()
{
    CollectViews();
    Init();
}

void UIManager::CollectViews()
{
    m_Views.clear();
    engine::ui::RectTransform* root = m_Root.Get();
    if (!root) {
        spdlog::warn("UIManager on \"{}\": no m_Root is set, so there are no views to show", GetObject().Name());
        return;
    }
    std::vector<UIView*> found;
    root->GetObject().GetComponentsInChildren<UIView>(found, true);
    m_Views.assign(found.begin(), found.end());
}

void UIManager::Show(UIView& view, bool keepInHistory)
{
    if (UIView* current = m_CurrentView.Get()) {
        if (keepInHistory) {
            // Going from A to B to C with keepInHistory leaves A, B here, so GoBack pops B first,
            // then A.
            m_History.emplace_back(current);
        }
        current->Hide();
    }
    view.Show();
    m_CurrentView = &view;
}

void UIManager::GoBack()
{
    // A view destroyed since it was pushed cannot be shown again; the one below it is.
    while (!m_History.empty()) {
        UIView* previous = m_History.back().Get();
        m_History.pop_back();
        if (previous) {
            // false keeps the view being left off the history; with true it would be pushed, and
            // repeated GoBack calls would bounce between two views.
            Show(*previous, false);
            return;
        }
    }
}

void UIManager::Init()
{
    for (const engine::Ref<UIView>& view : m_Views) {
        if (UIView* live = view.Get()) {
            live->Hide();
        }
    }
    m_History.clear();
}

}  // namespace Tallowgate
