#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "monetisation/IAPData.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
namespace economy {
class ShopItemInfo;
}

namespace ui {

// One entry of a shop group: a copy of the group's hidden entry template.
class GroupItemView {
public:
    explicit GroupItemView(engine::Node* root);
    virtual ~GroupItemView() = default;
    GroupItemView(const GroupItemView&) = delete;
    GroupItemView& operator=(const GroupItemView&) = delete;

    virtual void Refresh() = 0;
    virtual void OnClick() = 0;

    engine::Node* Root() const { return root; }
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtMul = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* txtCost = nullptr;

private:
    engine::Node* root = nullptr;
};

// A titled group of the shop page. Its entries sit in a grid of `columns` cells from the
// template's place; the group's height follows its rows, so the page can stack the groups.
class ShopGroupView {
public:
    static constexpr float kHeader = 110;
    static constexpr float kBottom = 30;

    explicit ShopGroupView(engine::Node* root);
    virtual ~ShopGroupView() = default;
    ShopGroupView(const ShopGroupView&) = delete;
    ShopGroupView& operator=(const ShopGroupView&) = delete;

    virtual void Refresh() = 0;

    engine::Node* Root() const { return root; }
    bool Visible() const;
    float Height() const;
    float AnchoredY() const;
    void SetAnchoredY(float y);

    engine::ui::RectTransform* rectTr = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::Node* itemPrefab = nullptr;

protected:
    // A fresh copy of the entry template for the entry at `index`, shown in its cell.
    engine::Node* NewEntry(size_t index);
    void SetRows(size_t count);

    int columns = 1;
    engine::Vec2 cell{660, 150};
    float bodyHeight = 0;

private:
    engine::Node* root = nullptr;
};

// An ad-removal offer: seven ad-free days or removal for good.
class NoAdsView {
public:
    explicit NoAdsView(engine::Node* root);
    void Bind(const monetisation::IAPData* data) { iapData = data; }
    void Refresh(bool limitRunning);
    void OnBuy();

    engine::Node* Root() const { return root; }
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Button* btnBuy = nullptr;
    const monetisation::IAPData* iapData = nullptr;

private:
    engine::Node* root = nullptr;
};

class NotAdsPanel : public ShopGroupView {
public:
    static constexpr std::string_view kValidTime = "current valid time:{0}";
    static constexpr float kOfferHeight = 190;

    explicit NotAdsPanel(engine::Node* root);
    void Refresh() override;
    // The time left of the seven days; hidden while none run.
    void RefreshTime();

    std::unique_ptr<NoAdsView> noAdsPlusView;
    std::unique_ptr<NoAdsView> limitNotAdsView;
    engine::ui::Text* txtLimitTime = nullptr;
    float refreshTime = 1.0f;
};

class IAPView : public GroupItemView {
public:
    static constexpr std::string_view kDiamondTip = "Get {0} Diamond!";
    static constexpr int kFlyCoins = 20;

    IAPView(engine::Node* root, const monetisation::IAPData* data);
    void Refresh() override;
    void OnClick() override;
    void Callback(bool isSuccess);

    const monetisation::IAPData* iapData = nullptr;
};

class IAPPanel : public ShopGroupView {
public:
    explicit IAPPanel(engine::Node* root);
    void Refresh() override;
    const std::vector<std::unique_ptr<IAPView>>& Views() const { return viewList; }

private:
    std::vector<std::unique_ptr<IAPView>> viewList;
};

class TimeWarpView : public GroupItemView {
public:
    static constexpr std::string_view kNoDiamonds = "Not much diamonds";
    static constexpr int kFlyCoins = 20;

    using GroupItemView::GroupItemView;
    void Bind(economy::ShopItemInfo* item) { info = item; }
    void Refresh() override;
    void OnClick() override;

    economy::ShopItemInfo* info = nullptr;
};

class TimeWarpGroup : public ShopGroupView {
public:
    explicit TimeWarpGroup(engine::Node* root);
    void Refresh() override;
    const std::vector<std::unique_ptr<TimeWarpView>>& Views() const { return viewList; }

private:
    std::vector<std::unique_ptr<TimeWarpView>> viewList;
};

}  // namespace ui
