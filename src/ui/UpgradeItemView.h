#pragma once

#include <string_view>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/math/Vec2.h"
#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"

namespace economy {
class FloorInfo;
}

namespace engine {
class Animator;
class Node;
class ParticleSystem;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

// One row of the floor list, built on a cell of the recycling list: the floor's icon, caption,
// level, stars and income, and the one button that fits its state (buy, upgrade, prestige, or
// "blocked" while the world's boss stands). A star lit while the row is on screen pays a
// diamond and flies towards the mini-game button.
class UpgradeItemView {
public:
    // A bought floor waits for the boss, and so does the next floor's purchase: the fight
    // tornado's strength is what the player can raise now.
    static constexpr std::string_view kBlockedTip = "Upgrade your tornado to beat the boss!";
    static constexpr std::string_view kFreeKey = "Free";
    static constexpr std::string_view kPriceCoinPath = "imgCoin";
    static constexpr std::string_view kLevelKey = "LV:{0}";
    static constexpr std::string_view kMaxKey = "Max";
    static constexpr std::string_view kRankSprite = "ranking";
    static constexpr engine::Vec2 unKnowPos{-900, 0};
    static constexpr float kCoverSlideTime = 1.0f;
    static constexpr float kStarDelay = 0.5f;
    static constexpr int kStarCount = 5;

    // Finds the controls below the cell.
    explicit UpgradeItemView(engine::Node& cell);
    ~UpgradeItemView();
    UpgradeItemView(const UpgradeItemView&) = delete;
    UpgradeItemView& operator=(const UpgradeItemView&) = delete;

    void SetData(economy::FloorInfo* floor);
    void ClearData();
    void FreshInfo(bool RefreshBtn);
    void RefreshIncome();
    void FreshBtnUpgradeInfo();
    void FreshColor();
    void GuideClick();
    void SetStar();

    void OnUnlockingClick();
    void OnUpgradeClick();
    void OnResetClick();

    engine::Node& Cell() const { return *cell_; }
    economy::FloorInfo* Floor() const { return floorInfo; }
    int CurStep() const { return curStep; }
    bool IsLight() const { return isLight; }

    // Controls, for the panel and for tests that look at the row as the player does.
    engine::ui::Button* BtnUpgrade() const { return btnUpgrade; }
    engine::ui::Button* BtnUnlock() const { return btnUnlock; }
    engine::ui::Button* BtnUnlocking() const { return btnUnlocking; }
    engine::ui::Button* BtnReset() const { return btnReset; }
    engine::Node* UpgradeGray() const { return btnUpgradeGray; }
    engine::Node* UnlockGray() const { return btnUnlockGray; }
    engine::ui::Text* TxtUnlockMoney() const { return txtUnlockMoney; }
    engine::ui::Text* TxtUpCost() const { return txtUpCost; }
    engine::ui::Text* TxtLevel() const { return txtLevel; }
    engine::ui::Text* TxtIncome() const { return txtIncome; }
    engine::ui::Text* TxtDesc() const { return txtDesc; }
    engine::ui::Image* ImgIcon() const { return imgIcon; }
    engine::ui::Image* ImgFill() const { return imgFill; }
    engine::ui::Image* ImgRank() const { return imgRank; }
    engine::Node* Cover() const { return imgUnknow; }
    engine::Node* FingerGo() const { return Finger; }
    const std::vector<engine::Node*>& Stars() const { return starList; }

private:
    void Hook();
    void Unhook();
    void KillTweens();
    bool IsBlocked() const;
    bool IsMaxWithPrestige() const;
    void RefreshButtonsVisible();
    void AfterPurchase();
    void PayStar(int star);

    void OnFreshFloorState(const framework::MsgArgs& args);
    void OnGoldChange(const framework::MsgArgs& args);

    engine::Node* cell_ = nullptr;
    engine::WeakRef<engine::Node> cellRef_;
    engine::ui::Button* btnUpgrade = nullptr;
    engine::Node* btnUnlockGray = nullptr;
    engine::Node* btnUpgradeGray = nullptr;
    engine::ui::Button* btnUnlock = nullptr;
    engine::ui::Button* btnUnlocking = nullptr;
    engine::ui::Text* txtUnlockMoney = nullptr;
    engine::ui::Text* txtUpCost = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtIncome = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::Node* startsTR = nullptr;
    std::vector<engine::Node*> starList;
    engine::Node* imgUnknow = nullptr;
    engine::ui::RectTransform* unknowRect = nullptr;
    engine::ParticleSystem* getCoinFX = nullptr;
    engine::ui::Button* btnReset = nullptr;
    engine::ui::Image* imgRank = nullptr;
    engine::Node* Finger = nullptr;
    engine::Animator* incomeAnim = nullptr;
    engine::Animator* upgradeAnim = nullptr;
    engine::Animator* unlockAnim = nullptr;

    economy::FloorInfo* floorInfo = nullptr;
    int curStep = 0;
    bool isLight = false;
    engine::TweenHandle tween;
    int listeners_[4] = {0, 0, 0, 0};
    bool hooked_ = false;
};

}  // namespace ui
