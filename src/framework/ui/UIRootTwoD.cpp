/*
 * Keeps one canvas node per window layer, using a child the scene already has under the layer's
 * name and building a full-screen one otherwise. AwakeSingleton fills the panels and picks the
 * frame rate; Panel later looks the node up and replaces it if it is gone.
 */
#include "framework/ui/UIRootTwoD.h"

#include <algorithm>
#include <string>

#include "engine/services/Services.h"
#include "engine/template/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace framework {

void UIRootTwoD::Register() { engine::ComponentRegistry::Instance().Register<UIRootTwoD>(std::string(kName)); }

void UIRootTwoD::AwakeSingleton() {
    const int refresh = engine::Services::Instance().System().RefreshRate();
    // A display that reports no rate gets the cap rather than a stalled loop.
    targetFrameRate_ = refresh > 0 ? std::min(MaxRate, refresh) : MaxRate;
    for (size_t layer = 0; layer < kPanelNames.size(); ++layer) panels_[layer] = FindOrCreatePanel(layer)->Weak();
}

engine::Node* UIRootTwoD::Panel(WindowType type) {
    const auto layer = static_cast<size_t>(type);
    if (layer >= kPanelNames.size()) return nullptr;
    // A node being destroyed can still be reached through its weak reference, so it is ruled out
    // explicitly, here and in the search by name.
    if (engine::Node* panel = panels_[layer].Get(); panel && !panel->IsDestroying()) return panel;
    engine::Node* panel = FindOrCreatePanel(layer);
    panels_[layer] = panel->Weak();
    return panel;
}

engine::Node* UIRootTwoD::FindOrCreatePanel(size_t layer) {
    const std::string name(kPanelNames[layer]);
    if (engine::Node* authored = node().Find(name); authored && !authored->IsDestroying()) return authored;
    engine::Node* panel = node().CreateChild(name);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->sizeDelta = {0, 0};
    // Layer 2 gets order 200; an authored panel keeps its own.
    panel->AddComponent<engine::ui::Canvas>()->sortingOrder = static_cast<int>(layer) * kSortingStep;
    return panel;
}

}  // namespace framework
