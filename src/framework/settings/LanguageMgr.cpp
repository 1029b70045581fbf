/*
 * Updates the field and the stored key before sending LangChange, so handlers read the new
 * language.
 */
#include "framework/settings/LanguageMgr.h"

#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"

namespace framework {

void LanguageMgr::SetCurLang(int value) {
    curLang = value;
    LocalSave::SetInt(LANGUAGE_KEY, value);
    Send::SendMsg(SendType::LangChange);
}

}  // namespace framework
