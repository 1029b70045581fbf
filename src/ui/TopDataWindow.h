#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

// The bar at the top of the main screen: gold, diamonds and the income per second (with the
// "x2" badge while double income runs), the settings button, and the target of the flying coins
// that go with every reward.
class TopDataWindow : public framework::BaseWindowWrapper<TopDataWindow> {
public:
    static constexpr std::string_view kName = "TopDataWindow";
    static constexpr std::string_view kFlyTemplate = "FxFly";
    static constexpr std::string_view kParticlePool = "Particle";
    static constexpr std::string_view kCashIcon = "money5";
    static constexpr std::string_view kDiamondIcon = "diamond_11";
    static constexpr std::string_view kOtherIcon = "coin_02";
    // The income figure while an obstacle holds the payments back: the same text, greyed.
    static constexpr engine::Color kIncomeWaitingColor{0.62f, 0.64f, 0.66f, 1.0f};

    // World position of the gold icon (coin effects aim at it).
    engine::Vec3 GetMoneyPos() const;
    engine::Vec3 GetDiamondPos() const;

    // The three screen modes the bar's asset may bind to buttons.
    void OnSceneClick();
    void OnMovieClick();
    void OnShopClick();
    void OnSetClick();

    void RefreshGold();
    void RefreshDiamond();
    void RefreshIncome();

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    const engine::ui::Text* TxtMoney() const { return txtMoney; }
    const engine::ui::Text* TxtDiamond() const { return txtDiamond; }
    const engine::ui::Text* TxtSecondIncome() const { return txtSecondIncome; }
    engine::Node* TxtMul() const { return txtMul; }
    engine::ui::Button* BtnSet() const { return btnSet; }

private:
    void ShowFlyCoin(int type, engine::Vec3 from, int count);

    void OnGoldChange(const framework::MsgArgs& args);
    void OnDiamondChange(const framework::MsgArgs& args);
    void OnIncomeChange(const framework::MsgArgs& args);
    void OnDoubleIncomeOpen(const framework::MsgArgs& args);
    void OnSetBtnSetting(const framework::MsgArgs& args);
    void OnShowFlyCoin(const framework::MsgArgs& args);

    engine::ui::Image* imgDiamond = nullptr;
    engine::ui::Text* txtDiamond = nullptr;
    engine::ui::Image* imgMoney = nullptr;
    engine::ui::Text* txtMoney = nullptr;
    engine::ui::Text* txtSecondIncome = nullptr;
    engine::Node* txtMul = nullptr;
    engine::ui::Button* btnSet = nullptr;
    engine::Color incomeColor_ = engine::Color::White();  // as laid out, for payments that run
};

}  // namespace ui
