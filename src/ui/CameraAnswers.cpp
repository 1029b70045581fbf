/*
 * Answers the camera's questions about the main window and the tornado game by looking both up
 * again at each call, so no pointer to either is kept between calls. InstallCameraAnswers hands
 * the answering object to the camera link, and the questions then arrive through its overrides.
 */
#include "ui/CameraAnswers.h"

#include <memory>

#include "camera/CameraLink.h"
#include "framework/ui/WindowMgr.h"
#include "minigame/TornadoGameViewMgr.h"
#include "minigame/TornadoPlayerView.h"
#include "ui/MainWindow.h"
#include "ui/UpgradePanel.h"

namespace ui {

namespace {

// The main window once it has been loaded.
MainWindow* LoadedMainWindow() {
    // Null both when no such window is found and when the found one is of another type; callers
    // check for it.
    return dynamic_cast<MainWindow*>(framework::WindowMgr::Instance().FindWindow(MainWindow::kName));
}

class MainWindowAnswers final : public camera::CameraSurroundings {
public:
    // Before the main window has its panel, the last state the panel told the camera.
    bool IsUpgradePanelUp() const override {
        MainWindow* window = LoadedMainWindow();
        const UpgradePanel* panel = window ? window->GetUpgradePanel() : nullptr;
        return panel ? panel->IsUp() : CameraSurroundings::IsUpgradePanelUp();
    }
    bool IsGuideDragShow() const override {
        const MainWindow* window = LoadedMainWindow();
        return window && window->IsGuideDragShow();
    }
    engine::Node* MainWindowNode() const override {
        MainWindow* window = LoadedMainWindow();
        return window ? &window->node() : nullptr;
    }
    bool IsTornadoGame() const override {
        // Instance is reached only after Exists has confirmed the manager.
        return minigame::TornadoGameViewMgr::Exists() && minigame::TornadoGameViewMgr::Instance().IsTornadoGame();
    }
    camera::MiniGamePlayer MiniGameTornado() const override {
        // This check also covers the Instance call below, which relies on the manager existing.
        if (!IsTornadoGame()) return {};
        const minigame::TornadoPlayerView* player = minigame::TornadoGameViewMgr::Instance().tornadoPlayer();
        if (!player) return {};
        // Values are matched by position, so their order must follow MiniGamePlayer. Level and
        // speed are those of this moment.
        return {player->Trans, player->itemRoot, player->cameraTran, player->PlayerLevel(), player->SpeedMul(),
                player->CameraOffest()};
    }
};

}  // namespace

// The link receives ownership through the unique_ptr.
void InstallCameraAnswers() { camera::CameraLink::Instance().Install(std::make_unique<MainWindowAnswers>()); }

}  // namespace ui
