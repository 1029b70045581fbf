/*
 * Runs a window from creation through opening and closing, with its animation, its dimming mask
 * and its catcher for taps beside the content. DoOpen and DoClose flip hasOpen_ and hand over to
 * StartAnim, which sets the starting pose and starts a tween. Track stores that tween, and its
 * completion reaches OnOpen or OnClose through FinishAnim; when no tween starts, the Play methods
 * call the hook themselves. StopTween runs before a new animation, so two never drive the same
 * window.
 */
#include "framework/ui/BaseWindow.h"

#include <string>

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/template/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/bus/Send.h"
#include "framework/data/LocalAssetMgr.h"
#include "framework/ui/MaskItemView.h"
#include "framework/ui/WindowInfo.h"
#include "framework/ui/WindowMgr.h"

namespace framework {

namespace {
constexpr std::string_view kNotImplemented = "未实现";

engine::TweenHandle Fade(engine::ui::CanvasGroup* group, float to, float duration) {
    // The tween can outlive the group, so both lambdas go through a weak reference and do nothing
    // once it is gone. The group itself must not be null on entry, as its node is read below.
    const engine::ComponentRef<engine::ui::CanvasGroup> ref(group);
    return engine::tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                             [ref](float alpha) {
                                 if (ref) ref->alpha = alpha;
                             },
                             to, duration)
        .SetTarget(&group->node());
}
}  // namespace

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(WindowName()); }

void BaseWindow::OnClose() {
    ReleaseMask();
    node().SetActive(false);
}

WindowInfo* BaseWindow::Info() {
    if (!m_windowInfo) {
        m_windowInfo = node().GetComponent<WindowInfo>();
        if (!m_windowInfo) {
            engine::Log::Warning("window " + std::string(WindowName()) + " has no WindowInfo; using the defaults");
            // Callers dereference the result of Info() unchecked, so a component is added here
            // rather than nullptr returned.
            m_windowInfo = node().AddComponent<WindowInfo>();
        }
    }
    return m_windowInfo;
}

bool BaseWindow::IsAnimating() const { return tweener_.IsActive(); }

void BaseWindow::Create() {
    if (created_) return;
    // Set before the hooks run, so a nested Create returns at once.
    created_ = true;
    AddClose();
    InitCtrl();
    InitBtn();
    canvasGroup_ = node().GetOrAddComponent<engine::ui::CanvasGroup>();
}

void BaseWindow::DoOpen() {
    hasOpen_ = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    node().SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen_) return;
    // Cleared before the hooks and the animation, so a second close request from a hook or during
    // the closing animation returns above and OnClose is not started twice.
    hasOpen_ = false;
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        // An open animation still running would call OnOpen on the closed window.
        StopTween();
        OnClose();
    }
}

void BaseWindow::ResetWindow() {
    WindowInfo& info = *Info();
    // Windows that slide rest at openPos, the others at the origin. This also undoes the pose a
    // close animation left, such as scale 0.
    node().SetLocalPosition(info.openAnimType == OpenAnimType::Position ? info.openPos : engine::Vec3{});
    node().SetLocalScale(1);
    if (canvasGroup_) canvasGroup_->alpha = 1;
}

void BaseWindow::PlayOpenAnim() {
    StopTween();
    const OpenAnimType type = Info()->openAnimType;
    // False for None and Custom, and for Alpha without a canvas group. OnOpen then runs inside
    // this call, before DoOpen has added the mask.
    if (StartAnim(type, true)) return;
    OnOpen();
    if (type == OpenAnimType::Custom) engine::Log::Error(std::string(kNotImplemented));
}

void BaseWindow::PlayCloseAnim() {
    StopTween();
    const OpenAnimType type = Info()->closeAnimType;
    if (StartAnim(type, false)) return;
    OnClose();
    if (type == OpenAnimType::Custom) engine::Log::Error(std::string(kNotImplemented));
}

bool BaseWindow::StartAnim(OpenAnimType type, bool opening) {
    WindowInfo& info = *Info();
    const float time = info.animTime;
    engine::Node* self = &node();
    const float scaleTo = opening ? 1.0f : 0.0f;
    const float alphaTo = opening ? 1.0f : 0.0f;
    switch (type) {
        case OpenAnimType::Position:
            self->SetLocalPosition(opening ? info.defaultPos : info.openPos);
            Track(engine::tween::LocalMove(self, opening ? info.openPos : info.defaultPos, time), opening);
            return true;
        case OpenAnimType::Scale:
            // Only opening forces the start value. A window closed while it has grown to 0.4
            // shrinks from 0.4 instead of jumping to full size first; Position, by contrast, sets
            // its start both ways.
            if (opening) self->SetLocalScale(0);
            Track(engine::tween::Scale(self, scaleTo, time), opening);
            return true;
        case OpenAnimType::Alpha:
            if (!canvasGroup_) return false;
            if (opening) canvasGroup_->alpha = 0;
            Track(Fade(canvasGroup_, alphaTo, time), opening);
            return true;
        case OpenAnimType::ScaleAndAlpha:
            if (opening) self->SetLocalScale(0);
            if (canvasGroup_) {
                if (opening) canvasGroup_->alpha = 0;
                // Track covers only the scale below, so the fade needs its own unscaled flag and
                // handle. The scale's completion alone ends the animation; both last the same
                // time.
                fadeTweener_ = Fade(canvasGroup_, alphaTo, time).SetUnscaled(true);
            }
            Track(engine::tween::Scale(self, scaleTo, time), opening);
            return true;
        case OpenAnimType::None:
        case OpenAnimType::Custom:
            return false;
    }
    return false;
}

void BaseWindow::Track(engine::TweenHandle tween, bool opening) {
    const engine::ComponentRef<BaseWindow> self(this);
    tweener_ = tween.SetUnscaled(true).OnComplete([self, opening] {
        if (BaseWindow* window = self.Get()) window->FinishAnim(opening);
    });
}

void BaseWindow::FinishAnim(bool opening) {
    // Handles are dropped before the hook, so IsAnimating is already false inside it, and an
    // animation the hook starts keeps its own handles.
    tweener_ = {};
    fadeTweener_ = {};
    if (opening) {
        OnOpen();
    } else {
        OnClose();
    }
}

void BaseWindow::StopTween() {
    // The fade beside a scale goes too: left running it would fight the next animation.
    // (No tween manager: the engine is being torn down and took every tween with it.)
    if (engine::TweenManager::Exists()) {
        tweener_.Kill();
        fadeTweener_.Kill();
    }
    tweener_ = {};
    fadeTweener_ = {};
}

void BaseWindow::AddMask() {
    if (!Info()->mask) return;
    // Returns a mask still held from before, so the window never keeps two out of the pool.
    ReleaseMask();
    MaskItemView* view = WindowMgr::Instance().TakeMask();
    if (!view) return;
    engine::Node* maskNode = view->Node();
    engine::Node& self = node();
    maskNode->SetName("Mask");
    maskNode->SetLayer(self.Layer());
    maskNode->SetParent(self.Parent(), false);
    // Last first, so the window's index is taken with the mask no longer in front of it.
    maskNode->SetAsLastSibling();
    // With siblings mask, A, window, moving the mask last gives A, window, mask. The window's
    // index is now 1, and putting the mask there gives A, mask, window, directly behind the
    // window.
    maskNode->SetSiblingIndex(self.SiblingIndex());
    view->State = UIMaskState::Use;
    maskNode->SetActive(true);
    mask_ = view;
}

void BaseWindow::ReleaseMask() {
    if (!mask_) return;
    // State None lets the pool hand the mask out again; the node is only hidden, not destroyed.
    mask_->State = UIMaskState::None;
    if (engine::Node* maskNode = mask_->Node()) maskNode->SetActive(false);
    mask_ = nullptr;
}

void BaseWindow::AddClose() {
    if (!Info()->closeOnEmpty || emptyClose_) return;
    const engine::Template* source = LocalAssetMgr::Instance().Load_UIPrefab(WindowMgr::kCloseTemplate);
    if (!source) return;
    engine::Node* catcher = engine::Instantiate(*source, &node());
    if (!catcher) return;
    catcher->SetName("EmptyClose");
    catcher->SetLayer(node().Layer());
    // First among the children, the catcher lies behind the content, so it gets only the taps that
    // the content does not take.
    catcher->SetAsFirstSibling();
    const engine::ComponentRef<BaseWindow> self(this);
    catcher->GetOrAddComponent<engine::ui::Button>()->AddListener([self] {
        if (BaseWindow* window = self.Get()) window->CloseWindow();
    });
    emptyClose_ = catcher->Weak();
}

void BaseWindow::Abandon() {
    StopTween();
    mask_ = nullptr;
}

void BaseWindow::OnDestroy() {
    StopTween();
    DestroyUI();
    // Whatever the window registered on the bus must never be called on a freed object.
    if (Send::Exists()) Send::UnregisterAllOf(dynamic_cast<const void*>(this));
}

}  // namespace framework
