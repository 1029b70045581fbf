/*
 * Keeps the player's switches and language in step with the save, the audio service and
 * LanguageMgr. Init loads the stored values and applies them; afterwards each setter changes its
 * field first, because the volume getters and PlayVibrate work from the fields. A language passes
 * through SetCurLang to LanguageMgr, which sends the message.
 */
#include "framework/settings/SettingsMgr.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/services/Services.h"
#include "framework/bus/Send.h"
#include "framework/save/LocalSave.h"
#include "framework/settings/LanguageMgr.h"

namespace framework {

void SettingsMgr::Init() {
    m_openSound = LocalSave::GetBool(SOUND_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
    m_openVibrate = LocalSave::GetBool(VIBRATE_KEY, true);
    // The volumes derive from the switches, so these calls must follow the loads above.
    engine::Services::Instance().Audio().SetMusicVolume(MusicVolume());
    engine::Services::Instance().Audio().SetSoundVolume(SoundVolume());

    int lang = kEnglish;
    if (LocalSave::HasKey(LANGUAGE_KEY)) {
        const int stored = LocalSave::GetInt(LANGUAGE_KEY, kEnglish);
        lang = SupportedLanguage(stored);
        // A stored kChinese is converted to simplified Chinese by design, so that change is not
        // logged.
        if (lang != stored && stored != kChinese) {
            engine::Log::Warning("SettingsMgr: the stored language " + std::to_string(stored) +
                                 " is not offered; using " + std::to_string(lang));
        }
    } else {
        lang = SupportedLanguage(static_cast<int>(engine::Services::Instance().System().DeviceLanguage()));
    }
    // Going through the setter means start-up also stores and announces the language, even an
    // unchanged one.
    SetCurLang(lang);
}

void SettingsMgr::SetOpenSound(bool value) {
    m_openSound = value;
    LocalSave::SetBool(SOUND_KEY, value);
    engine::Services::Instance().Audio().SetSoundVolume(SoundVolume());
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetBool(MUSIC_KEY, value);
    engine::Services::Instance().Audio().SetMusicVolume(MusicVolume());
    Send::SendMsg(SendType::OpenMusicChange);
}

void SettingsMgr::SetOpenVibrate(bool value) {
    m_openVibrate = value;
    // Runs after the field is set, so switching off stays still.
    PlayVibrate();
    LocalSave::SetBool(VIBRATE_KEY, value);
}

void SettingsMgr::SetCurLang(int value) {
    curLang = value;
    LocalSave::SetInt(LANGUAGE_KEY, value);
    // The language texts keep their own copy and make the one LangChange announcement.
    LanguageMgr::Instance().SetCurLang(value);
}

void SettingsMgr::PlayVibrate() const {
    if (m_openVibrate) engine::Services::Instance().Haptics().LightImpact();
}

std::string_view SettingsMgr::GetLanguageDesc(int lang) {
    const auto it = std::find_if(languageDic.begin(), languageDic.end(),
                                 [lang](const LanguageEntry& entry) { return entry.first == lang; });
    // The view points into the constant table and stays valid for the whole run.
    return it == languageDic.end() ? std::string_view() : it->second;
}

bool SettingsMgr::IsSupported(int lang) { return !GetLanguageDesc(lang).empty(); }

int SettingsMgr::SupportedLanguage(int lang) {
    // Must come before the table lookup: 6 is not in languageDic and would otherwise end as
    // English.
    if (lang == kChinese) return kChineseSimplified;
    return IsSupported(lang) ? lang : kEnglish;
}

}  // namespace framework
