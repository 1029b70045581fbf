#pragma once

#include "ui/FlyRewardWindow.h"

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

// One row of the boost timer panel: the icon and the time left of one running boost.
class TimeProgressView {
public:
    TimeProgressView(engine::Node* root, FlyRewardType type);

    void Show(bool show);
    void Refresh();
    // Seconds left of this row's boost.
    int Seconds() const;
    bool IsShown() const;

    FlyRewardType Type() const { return type_; }
    const engine::ui::Text* TxtTime() const { return txtTime; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }

private:
    engine::Node* root_ = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtTime = nullptr;
    FlyRewardType type_;
    int lastTime = -1;
};

}  // namespace ui
