#include "camera/CameraLinks.h"

#include "camera/CameraMgr.h"
#include "framework/ui/WindowMgr.h"
#include "ui/MainWindow.h"
#include "ui/UpgradePanel.h"

namespace camera {

namespace {

// The main window once it has been loaded; never loads it.
ui::MainWindow* LoadedMainWindow() {
    return dynamic_cast<ui::MainWindow*>(framework::WindowMgr::Instance().FindWindow(ui::MainWindow::kName));
}

bool UpgradePanelUp() {
    ui::MainWindow* window = LoadedMainWindow();
    ui::UpgradePanel* panel = window ? window->GetUpgradePanel() : nullptr;
    // Before the main window exists, the last state the panel told the camera.
    return panel ? panel->IsUp() : CameraMgr::Instance().isUp;
}

bool GuideDragShown() {
    const ui::MainWindow* window = LoadedMainWindow();
    return window && window->IsGuideDragShow();
}

engine::Node* MainWindowNode() {
    ui::MainWindow* window = LoadedMainWindow();
    return window ? &window->node() : nullptr;
}

}  // namespace

// The mini-game does not exist yet: until its view manager assigns these two, the camera
// stays in the city.
CameraLinks::CameraLinks()
    : isTornadoGame([] { return false; }),
      miniGamePlayer([] { return MiniGamePlayer{}; }),
      isUpgradePanelUp(&UpgradePanelUp),
      isGuideDragShow(&GuideDragShown),
      mainWindowNode(&MainWindowNode) {}

}  // namespace camera
