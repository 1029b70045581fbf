#pragma once

#include <functional>
#include <string_view>

namespace engine {
class Animator;
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace minigame {
struct TornadoGameInfo;
}

namespace ui {

// One card of the mini-game selection: a regular game to play at once, or the next game to
// unlock, playable early after a rewarded video.
class TornadoGameItemView {
public:
    static constexpr std::string_view kSelectPath = "btnSelect";
    static constexpr std::string_view kAdPath = "btnAD";
    static constexpr std::string_view kIconPath = "icon";
    static constexpr std::string_view kTitlePath = "BG/title";
    static constexpr std::string_view kTipPath = "tip";
    static constexpr std::string_view kRegularCard = "card3";
    static constexpr std::string_view kNextLevelCard = "card";
    static constexpr std::string_view kAtlas = "UI";
    static constexpr std::string_view kFloorUnlockKey = "Floor {0} Unlock!";
    // Games opening above this many floors are offered at random later on; their cards move too.
    static constexpr int kLateUnlockFloor = 8;

    using Select = std::function<void(minigame::TornadoGameInfo*)>;

    // onSelect runs with the card's game when the player picks it.
    TornadoGameItemView(engine::Node& card, minigame::TornadoGameInfo* info, Select onSelect);
    ~TornadoGameItemView();
    TornadoGameItemView(const TornadoGameItemView&) = delete;
    TornadoGameItemView& operator=(const TornadoGameItemView&) = delete;

    void Refresh();
    void OnSelectClick();
    void OnADClick();

    minigame::TornadoGameInfo* Info() const { return info_; }
    bool IsNextLevel() const;
    int UnlockFloor() const;
    engine::Node& Node() const { return *card_; }
    engine::ui::Button* BtnSelect() const { return btnSelect_; }
    engine::ui::Button* BtnAD() const { return btnAD_; }

private:
    engine::Node* card_;
    minigame::TornadoGameInfo* info_;
    Select onSelect_;
    engine::ui::Image* background_ = nullptr;
    engine::ui::Button* btnSelect_ = nullptr;
    engine::ui::Button* btnAD_ = nullptr;
    engine::ui::Image* icon_ = nullptr;
    engine::ui::Text* title_ = nullptr;
    engine::ui::Text* tip_ = nullptr;
    engine::Animator* animator_ = nullptr;
    int selectListener_ = 0;
    int adListener_ = 0;
};

}  // namespace ui
