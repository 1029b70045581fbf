#pragma once

#include <string>
#include <string_view>

#include "engine/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenHandle.h"
#include "framework/tools/Util.h"
#include "framework/ui/WindowEnums.h"

namespace engine::ui {
class CanvasGroup;
}

namespace framework {

class WindowInfo;
struct MaskItemView;

// The component on the root of every window. WindowMgr loads a window once, keeps it, and opens
// and closes it through these steps:
//
//   created   Create(): AddClose(), InitCtrl(), InitBtn(), find or add the canvas group
//   open      DoOpen():  ResetWindow(), OnPreOpen(), InitMsg(), activate, PlayOpenAnim(),
//                        AddMask(); OnOpen() once the open animation is over
//   close     DoClose(): ClearMsg(), OnPreClose(), PlayCloseAnim(); OnClose() once the close
//                        animation is over (the base OnClose releases the mask and hides it)
//
// Bus registrations (InitMsg / ClearMsg) therefore exist exactly while the window is open, and
// a closing window that still shrinks or fades no longer hears messages. Animations run in
// unscaled time, so windows work while the game is slowed or paused.
class BaseWindow : public engine::Component {
public:
    // The window's name: its class name ("LoadingWindow"); its template is "ui/Win_" + name.
    virtual std::string_view WindowName() const = 0;

    // Find the controls by child path; runs once, when the window is loaded.
    virtual void InitCtrl() {}
    // Runs when the window object is destroyed (which the game never does).
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    // The window is open and its open animation has finished.
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // The close animation has finished: releases the mask and hides the window.
    virtual void OnClose();
    // Register and unregister exactly the same bus handlers.
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    // Hook up button listeners; runs once, right after InitCtrl.
    virtual void InitBtn() {}
    // Asks the window manager to close this window by its name (the close buttons and the
    // "EmptyClose" catcher come here).
    virtual void CloseWindow();

    bool HasOpen() const { return hasOpen_; }
    // The window's configuration on the same object; a default one is added (and that is
    // logged) when the template has none, so the window still works on the normal layer.
    WindowInfo* Info();
    engine::ui::CanvasGroup* Group() const { return canvasGroup_; }
    // The full-screen catcher behind the content, when the window closes on a tap beside it.
    engine::Node* EmptyClose() const { return emptyClose_.Get(); }
    // The dimming mask in use; nullptr when none.
    const MaskItemView* Mask() const { return mask_; }
    // An open or close animation is running.
    bool IsAnimating() const;

    // The steps WindowMgr drives; windows themselves override the slots above.
    void Create();
    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();
    void ReleaseMask();
    // Stops the animation and drops the mask without touching it: the manager is forgetting
    // this window (WindowMgr::Clear) and its masks.
    void Abandon();

    void OnDestroy() override;

protected:
    // The node at a child path of the window; nullptr, logged with the window's path, when
    // the template lacks it.
    engine::Node* FindCtrl(std::string_view path) const { return Util::GetChild(&node(), path); }
    // The component C on the node at a child path; nullptr, logged, when either is missing.
    template <class C>
    C* FindCtrl(std::string_view path) const {
        return Util::GetChildControl<C>(&node(), path);
    }

private:
    void StopTween();
    // Starts the animation of `type` towards the open or the closed pose; false when the type
    // has no animation (None, Custom) and the caller must finish at once.
    bool StartAnim(OpenAnimType type, bool opening);
    void Track(engine::TweenHandle tween, bool opening);
    void FinishAnim(bool opening);

    engine::WeakRef<engine::Node> emptyClose_;
    MaskItemView* mask_ = nullptr;
    WindowInfo* m_windowInfo = nullptr;
    engine::ui::CanvasGroup* canvasGroup_ = nullptr;
    bool hasOpen_ = false;
    bool created_ = false;
    // The tracked open or close tween, and the fade that runs beside a tracked scale.
    engine::TweenHandle tweener_;
    engine::TweenHandle fadeTweener_;
};

}  // namespace framework
