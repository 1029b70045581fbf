/*
 * Follows one pointer press from start to end and sends its events to the triggers and buttons
 * found by walking up from the widget hit. Process reads the frame's input and moves press_
 * through its stages: BeginPress fills it, Hold may turn it into a drag, and Release clears it
 * before the last events go out. Listeners can destroy widgets or start a new press, so receivers
 * are kept as weak references and checked again just before each delivery.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"

namespace engine::ui {

namespace {
template <class T>
T* Alive(const ComponentRef<T>& ref) {
    // A receiver may have been disabled or marked for destruction since it was stored; either way
    // it counts as gone, as does an empty reference.
    T* c = ref.Get();
    return c && c->IsActiveAndEnabled() && !c->IsDestroying() && !c->node().IsDestroying() ? c : nullptr;
}

// The nearest active, enabled T on the node or above it that `accept` takes.
template <class T, class Accept>
T* FindUp(Node& node, Accept accept) {
    // A component that is disabled or refused by accept does not end the walk, so an ancestor
    // further up can still be chosen.
    for (Node* n = &node; n; n = n->Parent()) {
        T* c = n->GetComponent<T>();
        if (c && c->IsActiveAndEnabled() && accept(*c)) return c;
    }
    return nullptr;
}

template <class T>
T* FindUp(Node& node) {
    return FindUp<T>(node, [](const T&) { return true; });
}

PointerEventData EventFor(const Component& receiver, Vec2 pressPosition, Vec2 pos, Vec2 delta) {
    PointerEventData data{pos, delta, pressPosition, pos, delta};
    // Canvas coordinates depend on the receiver's own canvas, so the data is built per receiver;
    // without a canvas they keep the screen values set above.
    if (const Canvas* canvas = Canvas::Of(receiver.node())) {
        data.canvasPosition = canvas->ScreenToCanvas(pos);
        data.canvasDelta = canvas->ScreenToCanvas(delta);
    }
    return data;
}

void Deliver(EventTrigger* trigger, PointerEventType type, Vec2 pressPosition, Vec2 pos, Vec2 delta) {
    if (trigger) trigger->Send(type, EventFor(*trigger, pressPosition, pos, delta));
}
}  // namespace

void UiEventSystem::Process(Scene& scene) {
    const Input& in = Input::Instance();
    const Vec2 pos = in.PointerPosition();
    // A release and a new press may both arrive within one frame; the release ends the old press.
    if (press_.active && in.GetPointerUp()) Release(scene, pos, in.PointerDelta());
    if (in.GetPointerDown()) {
        BeginPress(scene, pos);
        // Pressed and let go within one frame: finish now, with no movement, so a quick tap still
        // clicks.
        if (!in.GetPointer()) Release(scene, pos, {});
        return;
    }
    if (!press_.active) return;
    if (!in.GetPointer()) {
        // Released without an edge we saw (the input was reset): nothing to finish against.
        press_ = {};
        return;
    }
    Hold(pos, in.PointerDelta());
}

void UiEventSystem::BeginPress(Scene& scene, Vec2 pos) {
    press_ = {};
    press_.active = true;
    press_.position = pos;
    const UiHit hit = RaycastUi(scene, pos);
    // The press stays active without a target, so IsPressing() is true, but no drag can start and
    // the release sends nothing.
    if (!hit || !hit.interactable) return;
    press_.target = hit.node->Weak();
    press_.trigger = ComponentRef<EventTrigger>(FindUp<EventTrigger>(*hit.node));
    press_.button = ComponentRef<Button>(FindUp<Button>(*hit.node));
    Deliver(Alive(press_.trigger), PointerEventType::PointerDown, pos, pos, {});
}

void UiEventSystem::Hold(Vec2 pos, Vec2 delta) {
    if (!press_.dragging) {
        TryStartDrag(pos, delta);
        return;
    }
    if (delta == Vec2::Zero()) return;
    Deliver(Alive(press_.dragHandler), PointerEventType::Drag, press_.position, pos, delta);
}

void UiEventSystem::TryStartDrag(Vec2 pos, Vec2 delta) {
    // Reaching the threshold exactly is enough: with 10, a move from (100, 100) to (106, 108)
    // starts the drag.
    if (press_.dragChecked || Vec2::Distance(pos, press_.position) < dragThreshold_) return;
    // Set before the search so the handler is looked for once per press; if none is found, the
    // press can still end as a click.
    press_.dragChecked = true;
    Node* target = press_.target.Get();
    if (!target || target->IsDestroying()) return;
    EventTrigger* handler = FindUp<EventTrigger>(*target, [](const EventTrigger& t) { return t.HandlesDrag(); });
    if (!handler) return;
    press_.dragHandler = ComponentRef<EventTrigger>(handler);
    press_.dragging = true;
    // Copied so that both events report the same press position even if a BeginDrag listener
    // changes press_.
    const Vec2 pressedAt = press_.position;
    Deliver(handler, PointerEventType::BeginDrag, pressedAt, pos, delta);
    // The first step of the drag belongs to the frame it began in.
    Deliver(Alive(press_.dragHandler), PointerEventType::Drag, pressedAt, pos, delta);
}

void UiEventSystem::Release(Scene& scene, Vec2 pos, Vec2 delta) {
    // Applies the last movement first: a jump past the threshold in the release frame becomes a
    // drag, not a click.
    Hold(pos, delta);
    // Listeners below see the press over, and may start anything, including a new press.
    const Press press = press_;
    press_ = {};

    ComponentRef<EventTrigger> clickTrigger;
    ComponentRef<Button> clickButton;
    if (!press.dragging) {
        // Decided before any listener runs, on the user interface as the player saw it.
        if (const UiHit hit = RaycastUi(scene, pos); hit && hit.interactable) {
            EventTrigger* trigger = FindUp<EventTrigger>(*hit.node);
            Button* button = FindUp<Button>(*hit.node);
            // Only the nearest trigger counts: releasing on a child with a trigger of its own does
            // not click the outer one that was pressed.
            if (trigger && trigger == press.trigger.Get()) clickTrigger = ComponentRef<EventTrigger>(trigger);
            if (button && button == press.button.Get()) clickButton = ComponentRef<Button>(button);
        }
    }

    Deliver(Alive(press.trigger), PointerEventType::PointerUp, press.position, pos, delta);
    if (press.dragging) {
        Deliver(Alive(press.dragHandler), PointerEventType::EndDrag, press.position, pos, delta);
        return;
    }
    Deliver(Alive(clickTrigger), PointerEventType::PointerClick, press.position, pos, delta);
    // Checked after PointerUp and PointerClick have run, since either listener may have disabled
    // or destroyed the button.
    if (Button* button = Alive(clickButton)) button->Click();
}

Node* UiEventSystem::Raycast(Vec2 screenPos) { return Raycast(SceneManager::Instance().Active(), screenPos); }

Node* UiEventSystem::Raycast(Scene& scene, Vec2 screenPos) { return RaycastUi(scene, screenPos).node; }

Vec2 UiEventSystem::ScreenToCanvas(const Canvas& canvas, Vec2 screenPos) { return canvas.ScreenToCanvas(screenPos); }

}  // namespace engine::ui
