/*
 * Shows the stored settings as three switches and a language list, and writes each tap back to
 * SettingsMgr. InitCtrl finds the switches and builds the language rows, which has to happen
 * before InitBtn hooks their buttons. A click handler changes the setting first and then calls
 * Refresh, which reads everything back, so the window shows what the settings hold and not what
 * was tapped. The three language vectors run parallel to SettingsMgr::languageDic: the same index
 * means the same language in all of them.
 */
#include "ui/SettingWindow.h"

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/bus/Handler.h"
#include "framework/bus/Send.h"
#include "framework/managers/SoundMgr.h"
#include "framework/settings/LanguageMgr.h"
#include "framework/settings/SettingsMgr.h"
#include "framework/tools/Util.h"
#include "ui/UiText.h"

namespace ui {

namespace {

using framework::Handler;
using framework::Send;
using framework::SendType;
using framework::SettingsMgr;

// Colour channels run from 0 to 1, so each byte is divided by 255: 0xE6 is 230, which gives about
// 0.902.
constexpr engine::Color kPlainLanguageTile{0xE6 / 255.0f, 0xEC / 255.0f, 0xF7 / 255.0f, 1};  // #E6ECF7
constexpr engine::Color kPlainLanguageInk{0x27 / 255.0f, 0x32 / 255.0f, 0x4A / 255.0f, 1};   // #27324A, the rows' ink

}  // namespace

// Collects the controls of one switch row. The button and the knob come from the same path, as the
// knob is the Image on the button's own node. The icon names are kept as views, so the caller must
// pass strings that outlive the window, as the literals in InitCtrl do.
SettingWindow::Toggle SettingWindow::FindToggle(std::string_view row, std::string_view iconOn, std::string_view iconOff) {
    const std::string base = "Root/BG/" + std::string(row);
    Toggle toggle;
    toggle.button = FindCtrl<engine::ui::Button>(base + "/btnToggle");
    toggle.knob = FindCtrl<engine::ui::Image>(base + "/btnToggle");
    toggle.state = FindCtrl<engine::ui::Text>(base + "/btnToggle/txtState");
    toggle.icon = FindCtrl<engine::ui::Image>(base + "/imgIcon");
    toggle.iconOn = iconOn;
    toggle.iconOff = iconOff;
    return toggle;
}

void SettingWindow::InitCtrl() {
    sound_ = FindToggle("Sound", "icon_sound_on", "icon_sound_off");
    music_ = FindToggle("Music", "icon_music_on", "icon_music_off");
    vibrate_ = FindToggle("Vibrate", "icon_vibrate_on", "icon_vibrate_off");
    btnSound = sound_.button;
    btnMusic = music_.button;
    btnVibrate = vibrate_.button;
    btnClose = FindCtrl<engine::ui::Button>("Root/BG/btnClose");
    BuildLanguageList();
}

// One row per supported language, copied from the list's template row, so the list always
// matches the languages the settings accept.
void SettingWindow::BuildLanguageList() {
    engine::Node* itemTemplate = FindCtrl(kLanguageTemplatePath);
    // Without a template the three vectors stay empty, and the loops in InitBtn and Refresh do
    // nothing.
    if (!itemTemplate || !itemTemplate->Parent()) return;
    engine::Node* list = itemTemplate->Parent();
    // The template stays in the list as a hidden node; left active, it would show as an extra row.
    itemTemplate->SetActive(false);
    for (size_t i = 0; i < SettingsMgr::languageDic.size(); ++i) {
        engine::Node* item = engine::Instantiate(*itemTemplate, list);
        if (!item) return;
        item->SetName("Lang_" + std::to_string(SettingsMgr::languageDic[i].first));
        item->SetActive(true);
        auto* name = framework::Util::GetChildControl<engine::ui::Text>(item, "txtName");
        if (name) name->text = std::string(SettingsMgr::languageDic[i].second);
        // A missing text, button or check is stored as null and not skipped, since a skipped entry
        // would shift the later rows onto the wrong language. Code that uses these vectors
        // therefore tests each pointer.
        languageNames.push_back(name);
        languageButtons.push_back(item->GetComponent<engine::ui::Button>());
        languageChecks.push_back(item->Find("imgCheck"));
    }
}

void SettingWindow::InitBtn() {
    if (btnSound) btnSound->AddListener([this] { OnSoundClick(); });
    if (btnMusic) btnMusic->AddListener([this] { OnMusicClick(); });
    if (btnVibrate) btnVibrate->AddListener([this] { OnVibrateClick(); });
    if (btnClose) btnClose->AddListener([this] { OnCloseClick(); });
    for (size_t i = 0; i < languageButtons.size(); ++i) {
        // The index is captured by value: the loop variable is gone by the time the row is tapped.
        if (languageButtons[i]) languageButtons[i]->AddListener([this, i] { OnLanguageClick(i); });
    }
}

void SettingWindow::OnPreOpen() { Refresh(); }

void SettingWindow::InitMsg() { Send::RegisterMsg(SendType::LangChange, Handler(this, &SettingWindow::OnLangChange)); }

void SettingWindow::ClearMsg() { Send::UnregisterMsg(SendType::LangChange, Handler(this, &SettingWindow::OnLangChange)); }

// Redraws all switches and language rows from the settings. It changes no setting, so it can be
// called at any time after InitCtrl.
void SettingWindow::Refresh() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    ShowToggle(sound_, settings.OpenSound());
    ShowToggle(music_, settings.OpenMusic());
    ShowToggle(vibrate_, settings.OpenVibrate());
    const int current = settings.CurLang();
    for (size_t i = 0; i < languageChecks.size(); ++i) {
        const bool chosen = SettingsMgr::languageDic[i].first == current;
        if (languageChecks[i]) framework::Util::SetExpandActive(languageChecks[i], chosen);
        if (auto* image = languageButtons[i] ? languageButtons[i]->node().GetComponent<engine::ui::Image>() : nullptr) {
            image->sprite = std::string(chosen ? kChosenLanguageSprite : kPlainLanguageSprite);
            // White leaves the chosen sprite in its own colours, while the plain sprite gets its
            // look from the tint.
            image->color = chosen ? engine::Color::White() : kPlainLanguageTile;
        }
        if (languageNames[i]) languageNames[i]->color = chosen ? engine::Color::White() : kPlainLanguageInk;
    }
}

// Reads the look back from the controls and not from the settings: the check must be active and
// the tile must carry the chosen sprite. A bad index or a missing control counts as not chosen.
bool SettingWindow::ShowsChosen(size_t index) const {
    if (index >= languageButtons.size() || !languageButtons[index]) return false;
    const auto* image = languageButtons[index]->node().GetComponent<engine::ui::Image>();
    const bool checked = languageChecks[index] && languageChecks[index]->ActiveSelf();
    return checked && image && image->sprite == kChosenLanguageSprite;
}

void SettingWindow::ShowToggle(Toggle& toggle, bool on) {
    toggle.on = on;
    if (toggle.knob) toggle.knob->sprite = std::string(on ? kOnSprite : kOffSprite);
    if (toggle.icon) toggle.icon->sprite = std::string(on ? toggle.iconOn : toggle.iconOff);
    framework::Util::SetText(toggle.state, on ? "On" : "Off");
}

// Answers from the state ShowToggle last stored, so it is current as of the last Refresh. A button
// that belongs to none of the switches reads as off.
bool SettingWindow::ShowsOn(const engine::ui::Button* button) const {
    for (const Toggle* toggle : {&sound_, &music_, &vibrate_}) {
        if (toggle->button == button) return toggle->on;
    }
    return false;
}

void SettingWindow::OnSoundClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenSound(!settings.OpenSound());
    // Heard only when sound was just switched on, which is the confirmation the player wants.
    framework::SoundMgr::Instance().PlaySound("click");
    Refresh();
}

void SettingWindow::OnMusicClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(!settings.OpenMusic());
    framework::SoundMgr::Instance().PlaySound("click");
    Refresh();
}

void SettingWindow::OnVibrateClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenVibrate(!settings.OpenVibrate());
    framework::SoundMgr::Instance().PlaySound("click");
    Refresh();
}

void SettingWindow::OnLanguageClick(size_t index) {
    // The rows were counted when the list was built, but this method is public, so the index is
    // checked before the table is read.
    if (index >= SettingsMgr::languageDic.size()) return;
    framework::SoundMgr::Instance().PlaySound("click");
    const int language = SettingsMgr::languageDic[index].first;
    // Picking the current language again does not set it a second time; the click still sounds.
    if (language != SettingsMgr::Instance().CurLang()) SettingsMgr::Instance().SetCurLang(language);
    Refresh();
}

void SettingWindow::OnCloseClick() {
    framework::SoundMgr::Instance().PlaySound("click");
    CloseWindow();
}

// Keeps the rows right when the language is changed from somewhere other than this list while the
// window is registered.
void SettingWindow::OnLangChange(const framework::MsgArgs& /*args*/) { Refresh(); }

}  // namespace ui
