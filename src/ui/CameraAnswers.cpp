#include "ui/CameraAnswers.h"

#include <memory>

#include "camera/CameraLink.h"
#include "framework/ui/WindowMgr.h"
#include "ui/MainWindow.h"
#include "ui/UpgradePanel.h"

namespace ui {

namespace {

// The main window once it has been loaded.
MainWindow* LoadedMainWindow() {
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
};

}  // namespace

void InstallCameraAnswers() { camera::CameraLink::Instance().Install(std::make_unique<MainWindowAnswers>()); }

}  // namespace ui
