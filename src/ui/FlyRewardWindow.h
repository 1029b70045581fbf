#pragma once

#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"
#include "monetisation/AdType.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

// What a flying reward (or the fight-tornado button) offers. The numbers are sent on the bus
// (OnStartADTime) and match the world manager's boost types.
enum class FlyRewardType { Coin = 0, AutoCollect = 1, Boost = 2, DoubleIncome = 3, TornadoAD = 4 };

// The offer behind a flying reward or the fight-tornado button: free gold, a boost or the advert
// fight tornado, each paid by a rewarded video.
class FlyRewardWindow : public framework::BaseWindowWrapper<FlyRewardWindow> {
public:
    static constexpr std::string_view kName = "FlyRewardWindow";
    static constexpr int kFlyCoinCount = 10;

    // Opens the window (when it is not open yet) for one offer.
    static void Open(FlyRewardType type, double reward, double reward2);
    // Fills the window for one offer and plays the opening sound.
    void OpenWindow(FlyRewardType type, double reward, double reward2);

    static monetisation::AdType AdTypeOf(FlyRewardType type);

    void OnCloseClick();
    void OnAdClick();
    void SuccessAD();

    void InitCtrl() override;
    void InitBtn() override;

    FlyRewardType CurRewardType() const { return curRewardType; }
    double Reward() const { return reward; }
    const engine::ui::Text* TxtTitle() const { return txtTitle; }
    const engine::ui::Text* TxtDesc() const { return txtDesc; }
    const engine::ui::Text* TxtIncome() const { return txtIncome; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }
    const engine::ui::Image* ImgDouble() const { return imgDouble; }
    const engine::ui::Text* TxtReward() const { return txtReward; }
    engine::ui::Button* BtnCollect() const { return btnCollect; }
    engine::ui::Button* BtnBoost() const { return btnBoost; }
    engine::ui::Button* BtnDoubleIncome() const { return btnDoubleIncome; }
    engine::ui::Button* BtnClose() const { return btnClose; }

private:
    void RefreshTexts();
    void RefreshButtons();

    engine::Node* bg = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Image* imgDouble = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtReward = nullptr;
    engine::ui::Text* txtIncome = nullptr;
    engine::ui::Button* btnCollect = nullptr;
    engine::ui::Button* btnBoost = nullptr;
    engine::ui::Button* btnDoubleIncome = nullptr;

    FlyRewardType curRewardType = FlyRewardType::Coin;
    double reward = 0;
    double reward2 = 0;
};

}  // namespace ui
