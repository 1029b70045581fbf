#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace publisher {

// The desktop's stand-in for an advert network's full-screen player: a dark backdrop over the
// whole game (top layer, it swallows every tap), a panel that says "AD" and "Advert", and a
// close button. A rewarded video counts kRewardedSeconds of unscaled time down ("3", "2", "1")
// and closes itself as watched; an interstitial just waits for the close button.
//
// However it closes (the close button, the countdown, anyone's CloseWindow), `finished` is
// called once, after the window is hidden, so it may open the overlay again. When the window's
// object is destroyed first, `finished` is dropped unheard: whoever asked belongs to a game
// that is being torn down.
class AdOverlayWindow : public framework::BaseWindowWrapper<AdOverlayWindow> {
public:
    enum class Kind { Rewarded, Interstitial };
    // watched: the rewarded countdown ran out; always false for an interstitial.
    using Finished = std::function<void(bool watched)>;

    static constexpr std::string_view kName = "AdOverlayWindow";
    static constexpr float kRewardedSeconds = 3;
    static constexpr std::string_view kTitleKey = "Advert";
    static constexpr std::string_view kRewardedHintKey = "Watch to the end for your reward";
    static constexpr std::string_view kInterstitialHintKey = "Tap X to close the advert";

    static void RegisterType();

    // Opens the overlay for one advert. False, with `finished` never called, when the window
    // cannot be had or is showing another advert.
    static bool Play(Kind kind, std::string_view placement, Finished finished);
    // The overlay is up with an advert whose outcome is not reported yet; never loads it.
    static bool IsPlaying();

    Kind CurrentKind() const { return kind_; }
    const std::string& Placement() const { return placement_; }
    // Unscaled seconds until a rewarded video counts as watched.
    float SecondsLeft() const { return secondsLeft_; }
    // What the countdown shows: the whole seconds left, rounded up ("3" at the start).
    static std::string CountdownText(float secondsLeft);

    engine::ui::Button* BtnClose() const { return btnClose_; }
    const engine::ui::Text* TxtCountdown() const { return txtCountdown_; }

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnClose() override;
    void DestroyUI() override;
    void Update(float dt) override;

private:
    void Start(Kind kind, std::string_view placement, Finished finished);
    void ShowKind();
    void Tick(float unscaledDelta);
    void Report();

    engine::ui::Button* btnClose_ = nullptr;
    engine::ui::Text* txtTitle_ = nullptr;
    engine::ui::Text* txtHint_ = nullptr;
    engine::ui::Text* txtCountdown_ = nullptr;
    engine::Node* countdown_ = nullptr;

    Kind kind_ = Kind::Rewarded;
    std::string placement_;
    Finished finished_;
    float secondsLeft_ = 0;
    bool watched_ = false;
};

}  // namespace publisher
