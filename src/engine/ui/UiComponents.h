#pragma once

namespace engine::ui {

// Registers every user-interface component with ComponentRegistry under its class name
// ("RectTransform", "Canvas", "CanvasGroup", "Image", "Text", "Button", "EventTrigger",
// "GridLayoutGroup", "RectMask"), so templates can name them and Instantiate can copy them.
// The app calls it at start, before loading templates; calling it again (after a reset of the
// singletons, in tests) is harmless.
void RegisterUiComponents();

}  // namespace engine::ui
