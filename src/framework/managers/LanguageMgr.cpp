/*
 * Stores and announces the chosen language; text lookups use the language held by SettingsMgr, not
 * curLang.
 */
#include "framework/managers/LanguageMgr.h"

#include "framework/bus/Send.h"
#include "framework/data/RefLanguage.h"
#include "framework/save/LocalSave.h"

namespace framework {

void LanguageMgr::SetCurLang(int value) {
    curLang = value;
    LocalSave::SetInt(LANGUAGE_KEY, value);
    // GetValue reads SettingsMgr, so its language must be new before this goes out.
    Send::SendMsg(SendType::LangChange);
}

std::string LanguageMgr::GetValue(std::string_view key) {
    return RefLanguage::GetValue(key, SettingsMgr::Instance().CurLang());
}

std::string LanguageMgr::GetValueParam(std::string_view key, const FormatArgs& args) {
    return FormatText(GetValue(key), args);
}

}  // namespace framework
