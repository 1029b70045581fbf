#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace city {

// What a screen implements to hear that its drag-hint animation asks for a refresh; the event
// goes to the nearest one above the animated node.
class DragGuideReceiver {
public:
    virtual ~DragGuideReceiver() = default;
    virtual void ShowDragGuide() = 0;
};

// Animation events of effect and screen animations.
class AniEventProxy : public engine::Component {
public:
    void Awake() override;

    void CloseAni();
    void ShowDragGuide();
    void PlayStar2();
    void Recycle();

    engine::Animator* animator = nullptr;

private:
    int listener_ = 0;
};

}  // namespace city
