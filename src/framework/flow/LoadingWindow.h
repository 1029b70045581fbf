#pragma once

#include <string>
#include <string_view>

#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace framework {

// The loading screen of the Loading state. It stays up for at least waitTime seconds and until
// start-up has initialised every manager, then ends the loading in the city (Main) or, after
// SetIsMain, in the mini-game. Only the cold start's screen runs the return-to-game check of
// the offline income.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    static constexpr std::string_view kName = "LoadingWindow";
    static constexpr std::string_view kProgressPath = "Root/Progress/imgFill";
    static constexpr std::string_view kLoadingTextPath = "Root/txtLoading";
    static constexpr std::string_view kPercentPath = "Root/Progress/txtPercent";
    // The light sweeping over the bar is clipped to the filled part, so it never runs ahead.
    static constexpr std::string_view kSheenClipPath = "Root/Progress/SheenClip";
    static constexpr std::string_view kLoadingKey = "Loading...";
    // How far the bar goes while the managers are still initialising.
    static constexpr float kWaitingFill = 0.9f;

    float curTime = 0;
    float waitTime = 1.0f;
    bool isComplete = false;
    // This screen belongs to the cold start (opened before start-up had finished).
    bool isStart = false;
    // Where loading ends: the city when set, else the mini-game.
    bool isMain = true;
    // How often this window has run the return-to-game check of the offline income.
    int offlineChecks = 0;

    // The next loading ends in the mini-game. Holds whether it is called just before or just
    // after the switch to Loading; the loading after that ends in the city again.
    void SetIsMain() { isMain = false; }

    // Makes "LoadingWindow" and its authored field (waitTime) known to templates.
    static void RegisterType();

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update(float dt) override;

    // The bar's fill as shown: time over waitTime, held short of full until start-up is done.
    float ShownProgress() const;
    // "0%" .. "100%", the shown fill rounded to whole percent.
    static std::string PercentText(float progress);

private:
    void Complete();
    void RefreshProgress();
    void OnLoadingProgress(const MsgArgs& args);

    engine::ui::Image* imgFill_ = nullptr;
    engine::ui::Text* txtLoading_ = nullptr;
    engine::ui::Text* txtPercent_ = nullptr;
    engine::ui::RectTransform* sheenClip_ = nullptr;
};

}  // namespace framework
