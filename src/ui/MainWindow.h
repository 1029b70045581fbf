#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "combat/screens/StrengthenPanel.h"
#include "engine/Lifetime.h"
#include "engine/math/Vec2.h"
#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "ui/FlyRewardProxy.h"
#include "ui/TimePanelProxy.h"
#include "ui/UpgradePanel.h"
#include "ui/minigame/TornadoGameUI.h"
#include "ui/gifts/TipPanelProxy.h"

namespace engine {
class Animator;
class Node;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace ui {

// The screen over the city: world arrows, the spin / research / shop buttons, the fight-tornado
// buttons, the floor panel and the strengthen panel sharing the bottom, the flying reward's
// 60-second timer, income pop-ups, the tap marker and the tutorial fingers.
class MainWindow : public framework::BaseWindowWrapper<MainWindow> {
public:
    static constexpr std::string_view kName = "MainWindow";
    static constexpr float MAX_SHOW_FLY_TIME = 60.0f;
    static constexpr std::string_view kFloorIcon = "Icon_WhiteIcon_Arrow_Up";
    static constexpr std::string_view kFightIcon = "btn_icon_cyclone";
    static constexpr std::string_view kCoinCountTemplate = "CoinCount";
    static constexpr std::string_view kParticlePool = "Particle";
    static constexpr engine::Vec3 kCoinCountScale{130, 180, 1};
    static constexpr float kTapStartScale = 0.5f;
    static constexpr float kTapTime = 0.3f;

    static constexpr std::string_view kStrengthenPath = "Root/Strengthen";

    ~MainWindow() override;

    UpgradePanel* GetUpgradePanel() { return upgradePanel.get(); }
    combat::StrengthenPanel* GetStrengthenPanel() const { return strengthenPanel.get(); }
    FlyRewardProxy* GetFlyRewardProxy() const { return flyRewardProxy.get(); }
    TornadoGameUI* GetTornadoGameUI() const { return tornadoGame.get(); }
    TimePanelProxy* GetTimePanelProxy() const { return timePanelProxy.get(); }
    TipPanelProxy* GetTipPanelProxy() const { return tipPanelProxy.get(); }

    // Floor list (true) or strengthen panel (false) at the bottom.
    void ChangeUpgradePanel(bool isFloor);
    // Shows or hides the strengthen panel, with the same icon rule (used by the floor panel).
    void SetStrengthenPanel(bool isActive);
    // Whether the strengthen panel shows now.
    bool IsStrengthenShowing() const;
    // Places the strengthen panel: slides (Move) or jumps (SetPos) to a world position.
    void MoveStrengthenPanel(engine::Vec3 position);
    void SetStrengthenPanelPos(engine::Vec3 position);
    void TryShowGuideDrag();
    bool IsGuideDragShow() const;

    // State.
    float curShowFlyTime = 0;
    bool IsShowFly = false;
    size_t CoinCountOnScreen() const { return coinList.size(); }

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update(float dt) override;

    // Button handlers (public for scripts and tests that press them the player's way).
    void OnSpinClick();
    void OnResearchClick();
    void OnShopClick();
    void OnRightClick();
    void OnLeftClick();
    void OnUpgradeTornadoClick();
    void OnFightTornadoClick();

private:
    void RefreshWorldBtn();
    void RefreshFightBtn();
    void RefreshFightTip();
    void RefreshUpgradeIcon(bool isFloor);
    void ShowGain(double amount);
    void ClearCoinList();
    void ShowTapFX(engine::Vec2 screenPos);
    void UpdateFlyTimer(float dt);
    bool CurWorldHasBoss() const;

    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnShowGain(const framework::MsgArgs& args);
    void OnWorldChange(const framework::MsgArgs& args);
    void OnHideFlyReward(const framework::MsgArgs& args);
    void OnShowTapFX(const framework::MsgArgs& args);
    void OnGuideClick(const framework::MsgArgs& args);
    void OnHideGuideDrag(const framework::MsgArgs& args);
    void OnFightBtnChange(const framework::MsgArgs& args);
    void OnAddBoss(const framework::MsgArgs& args);
    void OnBossDeath(const framework::MsgArgs& args);
    void OnGoldChange(const framework::MsgArgs& args);
    void OnFlyRewardClick(const framework::MsgArgs& args);

    engine::ui::Button* btnSpin = nullptr;
    engine::Node* tornadoGameUI = nullptr;
    engine::ui::Button* btnResearch = nullptr;
    engine::Node* coinCount = nullptr;
    engine::Node* bottom = nullptr;
    engine::Node* fingerGo = nullptr;
    engine::Node* fingerDragGo = nullptr;
    engine::Node* clickGo = nullptr;
    engine::ui::Button* btnRight = nullptr;
    engine::ui::Button* btnLeft = nullptr;
    engine::ui::Button* btnShop = nullptr;
    engine::Node* btnFightTornadoGo = nullptr;
    engine::ui::Button* btnFightTornado = nullptr;
    engine::ui::Button* btnUpgradeTornado = nullptr;
    engine::ui::Image* imgUpgradeTornado = nullptr;
    engine::Node* btnUpgradeTornadoGo = nullptr;
    engine::Node* tapFX = nullptr;
    engine::Node* btnFightTip = nullptr;
    engine::Animator* fightTipAni = nullptr;
    engine::Node* upgradePanelGo = nullptr;
    engine::Node* strengthenPanelGo = nullptr;
    engine::Node* timePanelGo = nullptr;
    engine::Node* flyRewardGo = nullptr;
    engine::Node* tipPanelGo = nullptr;

    std::unique_ptr<UpgradePanel> upgradePanel;
    std::unique_ptr<combat::StrengthenPanel> strengthenPanel;
    std::unique_ptr<TimePanelProxy> timePanelProxy;
    std::unique_ptr<TipPanelProxy> tipPanelProxy;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;
    std::unique_ptr<TornadoGameUI> tornadoGame;
    std::vector<engine::WeakRef<engine::Node>> coinList;
    engine::TweenHandle tapTween_;
};

}  // namespace ui
