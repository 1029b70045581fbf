#include "engine/ui/UiRaycaster.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectFrame.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// The area masks leave visible; unlimited until the first mask.
struct Clip {
    bool limited = false;
    Rect rect;

    bool Contains(Vec2 p) const { return !limited || rect.Contains(p); }
    Clip Within(const Rect& r) const {
        if (!limited) return {true, r};
        const Vec2 min{std::max(rect.XMin(), r.XMin()), std::max(rect.YMin(), r.YMin())};
        // Disjoint masks leave an empty rect, never a negative one.
        const Vec2 max{std::max(min.x, std::min(rect.XMax(), r.XMax())),
                       std::max(min.y, std::min(rect.YMax(), r.YMax()))};
        return {true, Rect::FromMinMax(min, max)};
    }
};

template <class T>
const T* Enabled(const Node& node) {
    const T* c = node.GetComponent<T>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

// Searches one canvas for the topmost target under a point given in that canvas' units.
class CanvasSearch {
public:
    explicit CanvasSearch(Vec2 point) : point_(point) {}

    bool Visit(Node& node, const RectFrame& frame, Clip clip, bool interactable) {
        if (const auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->blocksRaycasts) return false;
            interactable = interactable && group->interactable;
        }
        if (Enabled<RectMask>(node)) clip = clip.Within(frame.CanvasRect());
        // Outside the masks nothing further down can be hit.
        if (!clip.Contains(point_)) return false;
        for (size_t i = node.ChildCount(); i-- > 0;) {
            Node& child = *node.Child(i);
            if (!child.ActiveInHierarchy() || child.IsDestroying() || child.GetComponent<Canvas>()) continue;
            if (Visit(child, frame.Child(child), clip, interactable)) return true;
        }
        if (!IsRaycastTarget(node) || !frame.CanvasRect().Contains(point_)) return false;
        hit_ = {&node, interactable};
        return true;
    }

    const UiHit& Hit() const { return hit_; }

private:
    Vec2 point_;
    UiHit hit_;
};

// Active canvases, the topmost first.
std::vector<Canvas*> CanvasesFromTop(Scene& scene) {
    std::vector<Canvas*> canvases;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        for (Canvas* canvas : scene.Root(i)->GetComponentsInChildren<Canvas>(false)) {
            // World-space canvases show numbers and bars over the scene; nothing on them is pressed.
            if (canvas->IsWorldSpace()) continue;
            if (canvas->IsActiveAndEnabled() && !canvas->node().IsDestroying()) canvases.push_back(canvas);
        }
    }
    // Scene order is drawing order: reversed, the later of two equal canvases comes first.
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return canvases;
}
}  // namespace

bool IsRaycastTarget(const Node& node) {
    if (const Image* image = Enabled<Image>(node); image && image->raycastTarget) return true;
    if (const Text* text = Enabled<Text>(node); text && text->raycastTarget) return true;
    return false;
}

UiHit RaycastUi(Scene& scene, Vec2 screenPos) {
    for (Canvas* canvas : CanvasesFromTop(scene)) {
        Node& root = canvas->node();
        const Node* above = root.Parent();
        if (above && !CanvasGroup::BlocksRaycastsAt(*above)) continue;
        const bool interactable = !above || CanvasGroup::InteractableAt(*above);
        CanvasSearch search(canvas->ScreenToCanvas(screenPos));
        if (search.Visit(root, RectFrame::OfCanvas(canvas->Size()), {}, interactable)) return search.Hit();
    }
    return {};
}

}  // namespace engine::ui
