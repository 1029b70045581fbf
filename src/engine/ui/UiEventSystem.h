#pragma once

#include "engine/Lifetime.h"
#include "engine/Singleton.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace engine::ui {

class Canvas;

// Turns the pointer into user-interface events, once per frame before the scene's Update:
//   press      the topmost raycast target under the pointer (see RaycastUi) is pressed; the
//              nearest EventTrigger above it (itself included) gets PointerDown;
//   drag       once the pointer has moved DragThreshold() screen pixels from the press, the
//              nearest trigger above the pressed target that has drag listeners gets BeginDrag,
//              then Drag on every frame the pointer moves, and EndDrag on release;
//   release    the pressed trigger gets PointerUp; unless a drag was delivered, the trigger and
//              the button nearest to the widget under the release get PointerClick and Click()
//              when they are the ones nearest to the pressed widget (so press and release may
//              land on different parts of one button).
// A target under a canvas group that is not interactable stops the pointer but sends nothing.
// Everything pressed is held by weak handles: a widget destroyed meanwhile just gets no event.
// A press is taken where the pointer is once the frame's input has arrived.
class UiEventSystem : public Singleton<UiEventSystem> {
public:
    static constexpr float kDefaultDragThreshold = 10;

    void Process(Scene& scene);

    // The topmost raycast target under a screen point, or nullptr; without a scene, in the
    // active scene of SceneManager.
    Node* Raycast(Vec2 screenPos);
    Node* Raycast(Scene& scene, Vec2 screenPos);
    // Whether the point is over any raycast target of the user interface.
    bool IsPointerOverUI(Vec2 screenPos) { return Raycast(screenPos) != nullptr; }
    bool IsPointerOverUI(Scene& scene, Vec2 screenPos) { return Raycast(scene, screenPos) != nullptr; }
    static Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPos);

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    bool IsPressing() const { return press_.active; }
    bool IsDragging() const { return press_.dragging; }

private:
    struct Press {
        bool active = false;
        Vec2 position;
        WeakRef<Node> target;
        ComponentRef<EventTrigger> trigger;
        ComponentRef<Button> button;
        ComponentRef<EventTrigger> dragHandler;
        bool dragChecked = false;
        bool dragging = false;
    };

    void BeginPress(Scene& scene, Vec2 pos);
    void Hold(Vec2 pos, Vec2 delta);
    void TryStartDrag(Vec2 pos, Vec2 delta);
    void Release(Scene& scene, Vec2 pos, Vec2 delta);

    Press press_;
    float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace engine::ui
