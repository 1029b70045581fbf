#pragma once

#include <string_view>
#include <vector>

#include "framework/bus/MsgArgs.h"
#include "framework/ui/BaseWindowWrapper.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui {

// The settings the top bar's button opens: switches for sound, music and vibration, and the
// list of languages. Every change applies at once and is stored by the settings.
class SettingWindow : public framework::BaseWindowWrapper<SettingWindow> {
public:
    static constexpr std::string_view kName = "SettingWindow";
    static constexpr std::string_view kOnSprite = "toggle_on";
    static constexpr std::string_view kOffSprite = "toggle_off";
    static constexpr std::string_view kLanguageTemplatePath = "Root/BG/Languages/LangItem";
    // The chosen language stands out bright with its check; the others are plain tiles.
    static constexpr std::string_view kChosenLanguageSprite = "btn_orange";
    static constexpr std::string_view kPlainLanguageSprite = "round_white";

    void OnSoundClick();
    void OnMusicClick();
    void OnVibrateClick();
    // Picks the language at this place of the list.
    void OnLanguageClick(size_t index);
    void OnCloseClick();
    void Refresh();

    void InitCtrl() override;
    void InitBtn() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    engine::ui::Button* BtnSound() const { return btnSound; }
    engine::ui::Button* BtnMusic() const { return btnMusic; }
    engine::ui::Button* BtnVibrate() const { return btnVibrate; }
    engine::ui::Button* BtnClose() const { return btnClose; }
    // One per supported language, in the settings' order.
    const std::vector<engine::ui::Button*>& LanguageButtons() const { return languageButtons; }
    // Which switches read "on" now.
    bool ShowsOn(const engine::ui::Button* toggle) const;
    // Whether the row at this place of the language list looks chosen.
    bool ShowsChosen(size_t index) const;

private:
    struct Toggle {
        engine::ui::Button* button = nullptr;
        engine::ui::Image* knob = nullptr;
        engine::ui::Text* state = nullptr;
        engine::ui::Image* icon = nullptr;
        std::string_view iconOn;
        std::string_view iconOff;
        bool on = false;
    };
    Toggle FindToggle(std::string_view row, std::string_view iconOn, std::string_view iconOff);
    void ShowToggle(Toggle& toggle, bool on);
    void BuildLanguageList();
    void OnLangChange(const framework::MsgArgs& args);

    engine::ui::Button* btnSound = nullptr;
    engine::ui::Button* btnMusic = nullptr;
    engine::ui::Button* btnVibrate = nullptr;
    engine::ui::Button* btnClose = nullptr;
    Toggle sound_, music_, vibrate_;
    std::vector<engine::ui::Button*> languageButtons;
    std::vector<engine::Node*> languageChecks;
    std::vector<engine::ui::Text*> languageNames;
};

}  // namespace ui
