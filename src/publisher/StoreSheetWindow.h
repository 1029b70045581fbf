#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/services/ServiceInterfaces.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace publisher {

// The desktop's purchase dialog: on the top layer, over a dark backdrop that swallows every
// tap, a sheet rising from the bottom edge as a platform's store sheet does, with the store's
// name, the product's title, its price and the buttons "Buy" and "Cancel".
//
// However it closes (Buy, Cancel, anyone's CloseWindow), `answered` is called once, after the
// window is hidden: true only for Buy. When the window's object is destroyed first the answer is
// dropped unheard, as the advert overlay drops its own.
class StoreSheetWindow : public framework::BaseWindowWrapper<StoreSheetWindow> {
public:
    using Answered = std::function<void(bool bought)>;

    static constexpr std::string_view kName = "StoreSheetWindow";
    static constexpr std::string_view kStoreKey = "Desktop store: nothing is charged";
    static constexpr std::string_view kDiamondsKey = "{0} Diamonds";
    static constexpr std::string_view kWeekKey = "No ads for 7 days";
    static constexpr std::string_view kRemoveAdsKey = "Remove Ads";

    static void RegisterType();
    // Opens the sheet for one product. False, with `answered` never called, when the window
    // cannot be had or is asking about another product.
    static bool Ask(const engine::ProductRecord& product, Answered answered);
    static bool IsAsking();

    const engine::ProductRecord& Product() const { return product_; }
    engine::ui::Button* BtnBuy() const { return btnBuy_; }
    engine::ui::Button* BtnCancel() const { return btnCancel_; }
    const engine::ui::Text* TxtPrice() const { return txtPrice_; }

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnClose() override;
    void DestroyUI() override;

private:
    void ShowProduct();
    void Answer(bool bought);
    void Report();

    engine::ui::Button* btnBuy_ = nullptr;
    engine::ui::Button* btnCancel_ = nullptr;
    engine::ui::Text* txtStore_ = nullptr;
    engine::ui::Text* txtTitle_ = nullptr;
    engine::ui::Text* txtPrice_ = nullptr;
    engine::ui::Image* imgIcon_ = nullptr;

    engine::ProductRecord product_;
    Answered answered_;
    bool bought_ = false;
};

}  // namespace publisher
