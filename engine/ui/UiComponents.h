// Registers the UI components under their type names ("Canvas", "RectTransform", "Image",
// "RawImage", "Text", "Button", "CanvasGroup", "RectMask") so templates can use them.
#pragma once

namespace engine::ui {

// Safe to call more than once.
void RegisterUiComponents();

}  // namespace engine::ui
