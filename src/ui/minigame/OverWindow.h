#pragma once

#include <string_view>

#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace ui {

// The mini-game's result: how much of the arena fell and the gold it earned, collected once,
// four times over after a rewarded video; then the city comes back.
class OverWindow : public framework::BaseWindowWrapper<OverWindow> {
public:
    static constexpr std::string_view kName = "OverWindow";
    static constexpr std::string_view kMoneyIconPath = "Root/Bg/IncomeBg/imgMoney";
    static constexpr std::string_view kMoneyTextPath = "Root/Bg/IncomeBg/txtMoney";
    static constexpr std::string_view kGetPath = "Root/Bg/btnGet (1)";
    static constexpr std::string_view kGetTextPath = "Root/Bg/btnGet (1)/txtNext (1)";
    static constexpr std::string_view kADGetPath = "Root/Bg/btnADGet";
    static constexpr std::string_view kADGetTextPath = "Root/Bg/btnADGet/txtNext (1)";
    static constexpr std::string_view kProgressFillPath = "Root/Bg/ProgressGroup/BG/mask/progress1";
    static constexpr std::string_view kProgressTextPath = "Root/Bg/ProgressGroup/BG/mask/Text";
    static constexpr std::string_view kPercentKey = "{0}%";
    static constexpr std::string_view kCoinIcon = "money5";
    static constexpr std::string_view kCoinTemplate = "FxFly";
    static constexpr std::string_view kParticlePool = "Particle";
    static constexpr int kCoinsPerMul = 12;
    // The coins' scatter and flight, in the units of the coin effect (see camera::FxCoinProxy).
    static constexpr float kCoinRotSpeed = 3;
    static constexpr float kCoinSpeed = 8;
    static constexpr int kVideoMul = 4;
    // The coins are on their way before the city is brought back.
    static constexpr float kExitDelay = 1;

    // Shows the reward and the percentage of the arena torn down, and opens the window. An open
    // window keeps what it shows, so a reward is never offered twice.
    static void OpenWin(double gain, int percent);

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreClose() override;

    // Pays gain x mul once per opening, sends the coins from `start`, then leaves the game.
    void Collect(engine::Vec3 start, int mul);
    void OnGetClick();
    void OnADGetClick();

    double gain = 0;
    bool collected = false;
    int Percent() const { return percent; }

private:
    void Show(double value, int percentDone);
    void RefreshGold();
    void FlyCoins(engine::Vec3 start, int count);
    static void LeaveGame();

    engine::Node* imgMoney = nullptr;
    engine::ui::Text* txtMoney = nullptr;
    engine::ui::Button* btnGet = nullptr;
    engine::ui::Text* txtGet = nullptr;
    engine::ui::Button* btnADGet = nullptr;
    engine::ui::Text* txtADGet = nullptr;
    engine::ui::Image* imgProgress = nullptr;
    engine::ui::Text* txtProgress = nullptr;
    int percent = 0;
};

}  // namespace ui
