#pragma once

namespace ui {

// A piece of the main window that another screen owns and drives over one of the main window's
// holders: the boost timers ("Root/LeftPanel/TimeProgress"), the flying reward ("Root/FlyReward"),
// the gift column ("Root/LeftPanel/Tip") and the mini-game button
// ("Root/UpgradePanel/Btn_tornadoGame"). Each is attached through MainWindow::AttachPart and is
// opened, stepped and closed with the main window.
class MainWindowPart {
public:
    virtual ~MainWindowPart() = default;

    virtual void OnOpen() = 0;
    virtual void OnClose() = 0;
    // Every frame while the main window is visible, before the flying reward's timer counts.
    virtual void Update(float /*dt*/) {}
    // The state the part shows may have changed (the fight buttons refresh the mini-game button).
    virtual void Refresh() {}
    // The flying reward was tapped (FlyRewardClick).
    virtual void OnClick() {}
};

enum class MainWindowPartSlot { TimePanel = 0, FlyReward = 1, TipPanel = 2, TornadoGameButton = 3 };
inline constexpr int kMainWindowPartCount = 4;

}  // namespace ui
