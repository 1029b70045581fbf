#pragma once

#include <string>
#include <string_view>

#include "engine/Routine.h"
#include "framework/core/TextFormat.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace framework {

class LangProxy;

// A one-line message near the top of the screen that closes itself: after closeTime seconds
// its animator plays "Close", and the window closes half a second later. A tip shown while one
// is up replaces the text and keeps the running time, so a burst of tips never keeps the box
// up longer. The time runs on real time, like every window animation.
//
//     ZarvoMsgTipWindow::ShowTip("Get {0} Diamond!", 50);
class ZarvoMsgTipWindow : public BaseWindowWrapper<ZarvoMsgTipWindow> {
public:
    static constexpr std::string_view kName = "ZarvoMsgTipWindow";
    static constexpr std::string_view kNoAdKey = "No Ad Ready!";
    static constexpr std::string_view kCloseTrigger = "Close";
    static constexpr float kCloseDelay = 0.5f;

    float closeTime = 1.5f;

    // Shows the text of the key in the current language, its {0}, {1}, ... replaced by the
    // arguments (texts or numbers; see FormatArg), and opens the tip. The title follows a
    // change of language while the tip is up.
    template <class... Args>
    static void ShowTip(std::string_view titleStr, const Args&... objs) {
        ShowTipArgs(titleStr, FormatArgs{FormatArg(objs)...});
    }
    static void ShowNoAdTip() { ShowTip(kNoAdKey); }
    static void ShowTipArgs(std::string_view titleStr, FormatArgs objs);

    static void RegisterType();

    float CurTime() const { return curTime; }
    bool IsClosing() const { return coDelay.Valid(); }
    const engine::ui::Text* Title() const { return txtTitle; }

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void Update(float dt) override;

private:
    void SetTitle(std::string_view titleStr, FormatArgs objs);
    void OnCloseClick();
    void StopCloseRoutine();
    engine::Routine CloseLater();

    engine::ui::Text* txtTitle = nullptr;
    // Keeps the title in the player's language while the tip is up.
    LangProxy* titleLang = nullptr;
    engine::Animator* m_anim = nullptr;
    engine::ui::Button* btnClose = nullptr;
    float curTime = 0;
    engine::RoutineHandle coDelay;
};

}  // namespace framework
