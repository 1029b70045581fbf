#pragma once

#include <string>
#include <string_view>

#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace economy {
class WorldInfo;
}

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

// Offers the next world for gold; buying it moves the player there at once.
class NewSceneWindow : public framework::BaseWindowWrapper<NewSceneWindow> {
public:
    static constexpr std::string_view kName = "NewSceneWindow";

    // The picture of the world after `currentWorld`: "World_1" .. "World_3".
    static std::string IconName(int currentWorld);
    // The language key of the world's name: its world-table name; empty without a row.
    static std::string NameKey(const economy::WorldInfo* world);

    void OnUnlockClick();
    void OnBackClick();
    void RefreshAffordable();

    economy::WorldInfo* World() const { return worldInfo; }
    double Cost() const { return cost; }

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    engine::ui::Button* BtnUnlock() const { return btnUnlock; }
    engine::ui::Button* BtnBack() const { return btnBack; }
    const engine::ui::Text* TxtMoney() const { return txtMoney; }
    const engine::ui::Text* TxtName() const { return txtName; }
    engine::Node* ImgNot() const { return imgNot; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }

private:
    void OnGoldChange(const framework::MsgArgs& args);

    engine::ui::Button* btnUnlock = nullptr;
    engine::ui::Text* txtMoney = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::Node* imgNot = nullptr;
    engine::ui::Button* btnBack = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    economy::WorldInfo* worldInfo = nullptr;
    double cost = 0;
};

}  // namespace ui
