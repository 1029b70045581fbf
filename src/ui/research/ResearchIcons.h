#pragma once

#include <set>
#include <string>
#include <string_view>

namespace engine::ui {
class Image;
}

namespace ui {

// Puts research pictures from the "UI" atlas on the rows. A picture the atlas lacks leaves the
// image plain (a square in its colour) and is reported once, however often rows show it, so
// scrolling and refreshing do not flood the log.
class ResearchIcons {
public:
    static constexpr std::string_view kAtlas = "UI";

    void Show(engine::ui::Image* image, std::string_view sprite);
    // Whether the missing picture was reported already.
    bool Reported(std::string_view sprite) const { return reported_.count(std::string(sprite)) > 0; }

private:
    std::set<std::string, std::less<>> reported_;
};

}  // namespace ui
