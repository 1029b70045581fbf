/*
 * Registers the recycling scroll list, seven window types of its own and the windows of the five
 * feature folders, then installs the camera's answers as the last step.
 */
#include "ui/UiRegistration.h"

#include "engine/ui/RecyclingScrollList.h"
#include "framework/ui/WindowRegistration.h"
#include "ui/CameraAnswers.h"
#include "ui/FlyRewardWindow.h"
#include "ui/MainWindow.h"
#include "ui/NewSceneWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/SettingWindow.h"
#include "ui/ShopWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/gifts/GiftRegistration.h"
#include "ui/minigame/MiniGameRegistration.h"
#include "ui/rating/RatingRegistration.h"
#include "ui/research/ResearchRegistration.h"
#include "ui/spin/SpinRegistration.h"

namespace ui {

void RegisterUiComponents() {
    engine::ui::RecyclingScrollList::Register();
    framework::RegisterWindowType<MainWindow>();
    framework::RegisterWindowType<TopDataWindow>();
    framework::RegisterWindowType<ResetFloorWindow>();
    framework::RegisterWindowType<NewSceneWindow>();
    framework::RegisterWindowType<SettingWindow>();
    framework::RegisterWindowType<FlyRewardWindow>();
    framework::RegisterWindowType<ShopWindow>();
    // Research, gifts, spin, rating and mini-games each register their own windows, so a new
    // window there belongs in that folder's function and not in this list.
    RegisterResearchWindows();
    RegisterGiftWindows();
    RegisterSpinWindows();
    RegisterRatingWindows();
    RegisterMiniGameWindows();
    InstallCameraAnswers();
}

}  // namespace ui
