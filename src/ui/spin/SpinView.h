#pragma once

namespace engine {
class Node;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace ui {

class SpinInfo;

// One segment on the wheel: turned to its place, with its prize's icon and amount.
class SpinView {
public:
    static constexpr const char* kCoinIcon = "money5";
    static constexpr const char* kDiamondIcon = "diamond_11";
    static constexpr const char* kIconAtlas = "UI";

    // Binds the children "Image" and "Text" of the segment's node.
    explicit SpinView(engine::Node* item);

    // Places the segment at `angle` degrees on the wheel and shows the prize as it is worth now.
    void SetData(const SpinInfo* info, float angle);
    void Hide();

    const SpinInfo* Info() const { return spinInfo; }
    float Angle() const { return angle; }
    engine::Node* ItemGO() const { return itemGO; }
    const engine::ui::Text* TxtCount() const { return txtCount; }
    const engine::ui::Image* ImgIcon() const { return imgIcon; }

private:
    engine::Node* itemGO = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtCount = nullptr;
    const SpinInfo* spinInfo = nullptr;
    float angle = 0;
};

}  // namespace ui
