#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "ui/FlyRewardWindow.h"

namespace engine {
class Node;
namespace ui {
class Button;
}
}  // namespace engine

namespace ui {

// The reward that flies into the city view now and then: it enters from the side, wanders
// between a few points along bent paths, offers free gold or double income when tapped, and
// flies away when left alone for half a minute. Built by the main window over its holder.
//
// Positions are in the flying reward's own units, one unit being kUnit layout units from the
// holder's centre, so the wander stays inside the city view on every screen.
class FlyRewardProxy {
public:
    static constexpr float ANIM_TIME = 4.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr float ENTER_TIME = 2.0f;
    static constexpr float LEAVE_TIME = 2.0f;
    static constexpr float Z_POS = 99.0f;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
    static constexpr double FLYREWARDMUL = -0.05;
    static constexpr double COIN_SECONDS = 300.0;
    static constexpr float kUnit = 80.0f;
    static constexpr std::string_view kCoinModel = "Bonus_3";
    static constexpr std::string_view kDoubleIncomeModel = "Bonus_2";

    explicit FlyRewardProxy(engine::Node& root);
    ~FlyRewardProxy();
    FlyRewardProxy(const FlyRewardProxy&) = delete;
    FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;

    // Hooks the button and the bus and offers a reward right away (the main window's open).
    void OnOpen();
    // Unhooks the bus and stops every motion (the main window's close).
    void OnClose();
    void Update(float dt);

    void Show();
    void Hide();
    void OnRewardClick();

    // Gold per second the offers are made of: all worlds' income, raised by the free-cash
    // research and lowered by how far the highest unlocked world has come.
    static double BaseIncome();
    static double ProgressFactor();

    bool IsShow() const { return isShow; }
    bool IsRecycle() const { return isRecycle; }
    FlyRewardType CurRewardType() const { return curRewardType; }
    double Reward() const { return reward; }
    engine::ui::Button* BtnReward() const { return btnReward; }
    const std::vector<engine::Node*>& RewardModels() const { return rewardModelList; }
    engine::Vec3 RepePos() const { return repePos; }

private:
    void Reset();
    void RepeMove();
    void Leave();
    void StopMove();
    void ShowModel(std::string_view name);
    engine::Vec3 PickTarget(engine::Vec3 other) const;
    static engine::Vec3 ToLocal(engine::Vec3 position);

    void OnShowFlyReward(const framework::MsgArgs& args);
    void OnTryResetWorld(const framework::MsgArgs& args);

    engine::ui::Button* btnReward = nullptr;
    std::vector<engine::Node*> rewardModelList;

    engine::Vec3 spawnPos{4, 0, Z_POS};
    engine::Vec3 repePos{2, 3, Z_POS};
    engine::Vec3 offsetPos{0, -1, 0};
    std::array<engine::Vec3, 3> posList{{{2, 3, Z_POS}, {0, 0, 100}, {2, -2, Z_POS}}};
    engine::Vec3 exitPos{-6, 5, Z_POS};  // past the left edge of the view
    float dir = 1;
    float startTime = 0;  // seconds of play since the object entered
    double reward = 0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    bool isShow = false;
    bool isRecycle = false;
    bool listening = false;

    engine::TweenHandle moveTween_;
    engine::TweenHandle waitTween_;
};

}  // namespace ui
