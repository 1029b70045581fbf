#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vec3.h"

namespace engine {
class Node;
}

namespace ui::hooks {

// The one place where the economy screens reach into screens and subsystems that other parts of
// the game own. Each function names its owner; until the owner's class exists it does the
// neutral thing (logged where the player would miss something), and the owner replaces the body.
// The camera (CameraMgr, CoinCountProxy, FxCoinProxy) and the fight tornado are wired; the other
// screens and the advert facade are not there yet.

// --- combat (TornadoFightMgr, the current world's fight tornado) ---
// The fight tornado can buy its next level now.
bool FightTornadoCanUpgrade();
// The advert fight tornado is striking right now.
bool FightTornadoADActive();

// --- camera (CameraMgr, CoinCountProxy, FxCoinProxy) ---
// The floor panel went up or down.
void CameraOnChangeUpgrade(bool isUp, bool isSmooth, bool resetRot);
// The camera's view is locked (a fight or a framing in progress), so no drag hint.
bool CameraViewLocked();
// Gives a pooled "CoinCount" object its counting behaviour (camera::CoinCountProxy); `done`
// runs once when it has finished and gone back to the pool.
void StartCoinCount(engine::Node& coin, double amount, std::function<void()> done);
// Ends a pop-up early (its `done` runs) and hands it back to the pool.
void ClearCoinCount(engine::Node& coin);
// Gives a pooled "FxFly" object its flying-coin behaviour (camera::FxCoinProxy) and starts it
// from `from` to `to` (world positions) with the icon sprite of the "UI" atlas.
inline constexpr float kFlyCoinRotSpeed = 2;
inline constexpr float kFlyCoinSpeed = 5;
inline constexpr float kFlyCoinRadius = 0.75f;
inline constexpr float kFlyCoinSize = 1;
void StartFlyCoin(engine::Node& fx, std::string_view icon, engine::Vec3 from, engine::Vec3 to);

// --- other screens (opened by name until their classes exist) ---
void OpenSpinWindow();      // spin wheel
void OpenResearchWindow();  // research
void OpenShopWindow();      // shop
void CloseShopWindow();
// The fly-reward window for the advert fight tornado (reward type TornadoAD, no gold).
void OpenTornadoADRewardWindow();

// --- monetisation (the game's advert facade; the advert service until it exists) ---
bool IsRewardedReady();
// A rewarded video of the placement; `onSuccess` runs only when it was watched to the end.
void ShowRewarded(std::string_view placement, std::function<void()> onSuccess);
// An interstitial advert when one is ready.
void ShowInterstitial();

}  // namespace ui::hooks
