#pragma once

#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/tween/TweenHandle.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class EventTrigger;
class Image;
class Text;
struct PointerEventData;
}  // namespace ui
}  // namespace engine

namespace ui {

class JoystickProxy;

// The screen over a running mini-game: the stick that steers the tornado, the countdown of the
// game's time, and how much of the arena is down. The arena reaches it through
// minigame::TornadoScreenLink while it is open.
class TornadoWindow : public framework::BaseWindowWrapper<TornadoWindow> {
public:
    static constexpr std::string_view kName = "TornadoWindow";
    static constexpr std::string_view kJoystickPath = "Root/Joystick";
    static constexpr std::string_view kTouchPath = "Root/etCtrl";
    static constexpr std::string_view kExitPath = "Root/btnExit";
    static constexpr std::string_view kCountdownPath = "Root/timeBG/Text";
    static constexpr std::string_view kTimeLimitPath = "Root/TimeGroup/BG/Text";
    static constexpr std::string_view kProgressTextPath = "Root/ProgressGroup/BG/mask/Text (1)";
    static constexpr std::string_view kProgressFillPath = "Root/ProgressGroup/BG/mask/progress1";
    static constexpr std::string_view kGuidePath = "Root/guide";
    static constexpr std::string_view kPercentKey = "{0}%";
    static constexpr std::string_view kGuideEvent = "ShowDragGuide";
    static constexpr std::string_view RedColor = "#FF0000";
    static constexpr std::string_view GreenColor = "#59FF51";
    static constexpr float kRedBelow = 10;
    // An early end needs more time left than this, and comes this long after the arena fell.
    static constexpr float kEarlyExitMargin = 2;
    static constexpr float kEarlyExitDelay = 1;

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;

    // Progress from 0 to 1: the bar and its whole percentage.
    void RefreshFill(float p);
    // Every building is down: the game ends a second later, if time enough is left.
    void TryExitGame();
    // The drag hint shows exactly while the stick does not.
    void ShowDragGuide();
    // Ends the game once: the result window opens with the reward.
    void OnExitClick();

    void OnPointDown(const engine::ui::PointerEventData& event);
    void OnDrag(const engine::ui::PointerEventData& event);
    void OnPointUp(const engine::ui::PointerEventData& event);

    engine::Vec2 ctrlDir;
    bool IsDrag = false;
    float progress = 0;
    float residueTime = 0;

    // The whole percentage of a progress, as the bar shows it.
    static int Percent(float p);
    bool ExitPending() const { return tween2.IsActive(); }
    bool Ended() const { return ended; }
    JoystickProxy* Joystick() const { return joystick; }

private:
    void StartCountdown();
    void ShowResidueTime();
    void StopTweens();
    void InstallScreen(bool on);

    JoystickProxy* joystick = nullptr;
    engine::ui::EventTrigger* etCtrl = nullptr;
    engine::ui::Button* btnExit = nullptr;
    engine::ui::Text* txtCountdown = nullptr;
    engine::ui::Text* txtTimeLimit = nullptr;
    engine::ui::Text* txtProgress = nullptr;
    engine::ui::Image* imgProgress = nullptr;
    engine::Node* guide = nullptr;
    engine::Animator* guideAnimator = nullptr;
    engine::TweenHandle tween;
    engine::TweenHandle tween2;
    bool ended = false;
};

}  // namespace ui
