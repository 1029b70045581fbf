#pragma once

#include <string>
#include <string_view>

#include "engine/Singleton.h"
#include "framework/managers/SettingsMgr.h"
#include "framework/tools/TextFormat.h"

namespace framework {

// The language the texts are shown in and the texts of the language table in it. The settings
// own the player's choice (SettingsMgr::SetCurLang) and hand it on here; this is the one place
// that announces LangChange, so every text on screen refreshes once per change.
class LanguageMgr : public engine::Singleton<LanguageMgr> {
public:
    static constexpr std::string_view LANGUAGE_KEY = "CurLanguage";
    // The languages offered, the same list the settings show.
    static constexpr const auto& languageDic = SettingsMgr::languageDic;

    int CurLang() const { return curLang; }
    // Keeps and stores the language, then sends LangChange.
    void SetCurLang(int value);

    // The key's text in the settings' current language: the key itself when the table has no
    // row for it or an empty cell, "\n" made a line break, empty for an empty key.
    static std::string GetValue(std::string_view key);
    // That text used as a format for the arguments ("{0}", "{1}", ...; see FormatText).
    static std::string GetValueParam(std::string_view key, const FormatArgs& args);

private:
    int curLang = SettingsMgr::kEnglish;
};

}  // namespace framework
