#pragma once

#include <string>
#include <string_view>

#include "engine/Singleton.h"
#include "framework/settings/SettingsMgr.h"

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

private:
    int curLang = SettingsMgr::kEnglish;
};

}  // namespace framework
