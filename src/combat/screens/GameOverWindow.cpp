/*
 * Shows the stage reached and the prop model that goes with it. The name and stage come either
 * from OpenWin, which parks them in pending_, or from the current world when the window is opened
 * by name alone. OnPreOpen settles which and passes them to Show, and closing may hand control
 * back to the boss camera.
 */
#include "combat/screens/GameOverWindow.h"

#include "camera/CameraMgr.h"
#include "city/life/NameProxy.h"
#include "economy/WorldInfo.h"
#include "economy/WorldMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/bus/Send.h"
#include "framework/data/RefLanguage.h"
#include "framework/managers/SoundMgr.h"
#include "framework/tools/Util.h"
#include "framework/ui/WindowMgr.h"

namespace combat {

void GameOverWindow::OpenWin(std::string name, int stage) {
    framework::RegisterWindowType<GameOverWindow>();
    GameOverWindow* window = Instance();
    if (!window) return;
    // Stored before the window opens, because OnPreOpen reads it on the way.
    window->pending_ = std::make_pair(std::move(name), stage);
    framework::WindowMgr::Instance().OpenWindow(kName);
}

std::pair<std::string, int> GameOverWindow::CurrentStage() {
    const economy::WorldInfo* world = economy::CurrentWorld();
    if (!world) return {"", 0};
    return {world->StageItemName(), world->GetUnlockFloorNum()};
}

void GameOverWindow::InitCtrl() {
    engine::Node* models = nullptr;
    framework::Util::BindControls(node(), {
        {kContinuePath, btnContinue},
        {kModelsPath, models},
        {kStagePath, txtStage},
        {kNamePath, txtName},
    });
    if (models) {
        for (size_t i = 0; i < models->ChildCount(); ++i) models_.push_back(models->Child(i));
    }
}

void GameOverWindow::InitBtn() {
    if (btnContinue) btnContinue->AddListener([this] { OnContinueClick(); });
}

void GameOverWindow::OnPreOpen() {
    // The world opens the window by name; the stage is then the current one.
    const auto [name, stage] = pending_ ? *pending_ : CurrentStage();
    // Used once, so a later open by name does not show an old stage. The name and stage above are
    // copies and survive the reset.
    pending_.reset();
    Show(name, stage);
}

// A name that matches no model hides them all and leaves the display name empty; the texts and
// sound still go out.
void GameOverWindow::Show(const std::string& name, int stage) {
    shownModel_ = nullptr;
    for (engine::Node* model : models_) {
        const bool match = model->Name() == name;
        model->SetActive(match);
        if (match) shownModel_ = model;
    }
    std::string displayName;
    if (shownModel_) {
        if (const auto* proxy = shownModel_->GetComponentInChildren<city::NameProxy>(true)) {
            displayName = framework::RefLanguage::GetValue(proxy->Name);
        }
    }
    if (txtStage) framework::Util::SetText(txtStage, "The tornado has entered stage {0}.", {stage});
    if (txtName) framework::Util::SetText(txtName, "{0} can be absorbed now.", {displayName});
    framework::SoundMgr::Instance().PlaySound("Positive");
}

void GameOverWindow::OnContinueClick() {
    CloseWindow();
    const economy::WorldInfo* world = economy::CurrentWorld();
    // Asking Exists first makes a missing camera manager count as an unlocked view. The message
    // goes out just when a boss is present and the view is not already locked.
    const bool viewLocked = camera::CameraMgr::Exists() && camera::CameraMgr::Instance().LockView;
    if (world && world->HasBoss() && !viewLocked) framework::Send::SendMsg(framework::SendType::CameraRotatoLock);
}

}  // namespace combat
