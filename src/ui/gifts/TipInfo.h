#pragma once

#include <string_view>

namespace ui {

// What kind of tip a button of the left column offers. Guide tips are not offered by this game.
enum class TipType : int { Guide = 0, Gift = 1 };

// One tip that the left column of the main window can offer. A kind of tip overrides what it
// needs; the gifts use Recycle, m_Update and GetIconStr.
class TipInfo {
public:
    virtual ~TipInfo() = default;

    virtual void Init(TipType type) {
        tipType = type;
        canUse = true;
    }
    // The tip's place is free again: its window has closed.
    virtual void Recycle() { canUse = true; }
    // Once a frame while the tips are timed.
    virtual void m_Update() {}
    // The sprite of the "UI" atlas for the column's button (isBtnIcon) or for the tip's window.
    virtual std::string_view GetIconStr(bool isBtnIcon, int factoryID) const = 0;

    TipType tipType = TipType::Guide;
    bool canUse = true;
};

}  // namespace ui
