#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/bus/MsgArgs.h"
#include "ui/minigame/StarView.h"

namespace engine {
class Node;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace ui {

// The mini-game button of the main window: grey with its star row while stars are collected,
// active once the next game is paid for, with a finger hint until it is first used. Built by the
// main window over "Root/UpgradePanel/Btn_tornadoGame".
class TornadoGameUI {
public:
    static constexpr std::string_view kFingerPath = "Finger";
    static constexpr std::string_view kActivePath = "Btn_tornadoButton/outline";
    static constexpr std::string_view kActiveButtonPath = "Btn_tornadoButton/outline/BG";
    static constexpr std::string_view kGrayPath = "Btn_tornadoButton/outline (gray)";
    static constexpr std::string_view kGrayButtonPath = "Btn_tornadoButton/outline (gray)/BG";
    static constexpr std::string_view kStarsPath = "Btn_tornadoButton/outline (gray)/stars";
    static constexpr std::string_view kFirstMiniKey = "FIRST_MINIGAME";
    static constexpr std::string_view kWindowName = "TornadoGameWindow";
    static constexpr std::string_view kLackStarKey = "Lack of stars";
    static constexpr std::string_view kFloorUnlockKey = "Floor {0} Unlock!";
    static constexpr float kStarWidth = 35;

    explicit TornadoGameUI(engine::Node& root);
    ~TornadoGameUI();
    TornadoGameUI(const TornadoGameUI&) = delete;
    TornadoGameUI& operator=(const TornadoGameUI&) = delete;

    void InitMsg();
    void ClearMsg();
    void OnOpen();
    // Slots, stars and which button shows, then the visibility rule.
    void Refresh();
    // Whether the button and its star row show, by the current world's floors and boss.
    void RefreshButton();
    // After a star landed: once every shown slot is lit, the active button pops up.
    void CheckIsFull();

    // The finger hint shows until the button is first used (stored).
    bool FirstMini() const;
    void SetFirstMini(bool value);

    void OnActiveClick();
    void OnGrayClick();

    engine::Node& Root() const { return *root_; }
    const std::vector<std::unique_ptr<StarView>>& Stars() const { return stars_; }
    bool ButtonShown() const;
    bool StarRowShown() const;
    bool ActiveShown() const;
    bool FingerShown() const;

private:
    void FingerFollowActive();
    StarView* FreeSlot() const;

    void OnFloorUnlock(const framework::MsgArgs& args);
    void OnAddStar(const framework::MsgArgs& args);
    void OnRefreshTornadoUI(const framework::MsgArgs& args);

    engine::Node* root_;
    engine::Node* finger_ = nullptr;
    engine::Node* active_ = nullptr;
    engine::Node* gray_ = nullptr;
    engine::Node* starRow_ = nullptr;
    engine::ui::RectTransform* starRowRect_ = nullptr;
    engine::ui::Button* btnActive_ = nullptr;
    engine::ui::Button* btnGray_ = nullptr;
    int activeListener_ = 0;
    int grayListener_ = 0;
    std::vector<std::unique_ptr<StarView>> stars_;
    bool listening_ = false;
};

}  // namespace ui
