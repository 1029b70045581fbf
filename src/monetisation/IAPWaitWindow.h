#pragma once

#include <functional>
#include <string_view>

#include "engine/tween/TweenHandle.h"
#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace monetisation {

// Stands over the screen while a purchase is with the store and tells how it ended. Its button
// appears once there is an answer, or after a while in case the store never gives one; closing
// tells the opener whether the purchase went through.
class IAPWaitWindow : public framework::BaseWindowWrapper<IAPWaitWindow> {
public:
    static constexpr std::string_view kName = "IAPWaitWindow";
    static constexpr std::string_view kDescPath = "BG/txtDesc";
    static constexpr std::string_view kButtonTextPath = "BG/btnClose/Text";
    static constexpr std::string_view kClosePath = "BG/btnClose";
    static constexpr float kCloseDelay = 5.0f;
    static constexpr std::string_view kWaiting = "Waiting...";
    static constexpr std::string_view kClose = "Close";
    static constexpr std::string_view kOk = "OK";
    static constexpr std::string_view kSuccess = "Purchase Success";
    static constexpr std::string_view kFail = "Purchase Fail";
    static constexpr std::string_view kPending =
        "Transaction submitted and waiting for processing, the reward will be get a few minutes after payment";
    static constexpr std::string_view kRestoreSuccess = "Restore Success";
    static constexpr std::string_view kRestoreFail = "Restore Fail";

    // Opens the window; `callback` hears, on closing, whether the purchase succeeded.
    static void ShowWindow(std::function<void(bool)> callback = {});

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnPurchaseSuccess(const framework::MsgArgs& args);
    void OnPurchaseFail(const framework::MsgArgs& args);
    void OnPurchasePending(const framework::MsgArgs& args);
    void OnRestoreResult(const framework::MsgArgs& args);
    void OnCloseClick();

    bool IsSuccess() const { return isSuccess; }
    engine::ui::Button* BtnClose() const { return btnClose; }
    const engine::ui::Text* TxtDesc() const { return txtDesc; }
    const engine::ui::Text* TxtBtn() const { return txtBtn; }

private:
    void Result(bool ok);
    void SetDesc(std::string_view key);
    // The answer is in: the button, now reading "OK", replaces the wait.
    void ShowButton();
    void ShowButtonWith(std::string_view key);
    void StopWait();

    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtBtn = nullptr;
    engine::ui::Button* btnClose = nullptr;
    bool isSuccess = false;
    std::function<void(bool)> successCallBack;
    engine::TweenHandle wait;
};

}  // namespace monetisation
