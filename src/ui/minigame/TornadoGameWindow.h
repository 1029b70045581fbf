#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "framework/ui/BaseWindowWrapper.h"
#include "ui/minigame/TornadoGameItemView.h"

namespace engine::ui {
class Button;
}

namespace minigame {
struct TornadoGameInfo;
}

namespace ui {

// The mini-game selection: three cards, the same ones on every opening until they are stale (a
// world change, a chosen game, or the floors have outgrown the offer).
class TornadoGameWindow : public framework::BaseWindowWrapper<TornadoGameWindow> {
public:
    static constexpr std::string_view kName = "TornadoGameWindow";
    static constexpr std::string_view kClosePath = "Root/BG/btnClose";
    static constexpr std::string_view kMissionsPath = "Root/BG/missions";
    static constexpr float kCardScaleTime = 0.3f;
    static constexpr float kCardGap = 0.1f;
    // Between choosing and starting: the loading screen is up first.
    static constexpr float kEnterDelay = 0.1f;

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;

    // Whether the cards shown no longer fit the player's floors.
    bool GotoRefreshList() const;
    // The entry into the game: the loading screen leads to the mini-game, which starts shortly.
    void Select(minigame::TornadoGameInfo* info);
    void OnCloseClick();

    const std::vector<std::unique_ptr<TornadoGameItemView>>& ItemViews() const { return itemViews; }
    int WorldID() const { return worldID; }

private:
    void MakeCards();
    void ClearCards();
    void ShowCards();
    void StopShow();
    static void EnterGame(minigame::TornadoGameInfo* info);

    engine::ui::Button* btnClose = nullptr;
    engine::Node* missions = nullptr;
    int worldID = 0;
    std::vector<std::unique_ptr<TornadoGameItemView>> itemViews;
    std::vector<engine::TweenHandle> showTweens;
    bool entering = false;
};

}  // namespace ui
