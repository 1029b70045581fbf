#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/Singleton.h"

namespace framework {

// The player's switches (sound, music, vibration) and the chosen language, each stored at
// once. Languages are the platform's system-language numbers (engine::SystemLanguage).
class SettingsMgr : public engine::Singleton<SettingsMgr> {
public:
    static constexpr std::string_view SOUND_KEY = "OpenSound";
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIBRATE_KEY = "OpenVibrate";
    static constexpr std::string_view LANGUAGE_KEY = "CurLanguage";
    static constexpr float musicValue = 0.5f;
    static constexpr float soundValue = 0.3f;

    static constexpr int kEnglish = 10;
    static constexpr int kChinese = 6;
    static constexpr int kChineseSimplified = 40;

    using LanguageEntry = std::pair<int, std::string_view>;
    // The supported languages with the names the language list shows, in the list's order: each
    // language's own name for itself (한국어 is the language, 한국인 a Korean person).
    static constexpr std::array<LanguageEntry, 15> languageDic{{
        {10, "English"},
        {40, "简体中文"},
        {41, "繁體中文"},
        {15, "Deutsch"},
        {34, "Español"},
        {14, "français"},
        {20, "Bahasa Indonesia"},
        {21, "Italiano"},
        {22, "日本語"},
        {23, "한국어"},
        {28, "português"},
        {30, "русский"},
        {36, "ไทย"},
        {37, "Türkçe"},
        {39, "Tiếng Việt"},
    }};

    // Reads the switches (each on by default), sets the player volumes, and picks the language:
    // the stored one, else the device's (Chinese as simplified Chinese), English when unsupported.
    void Init();
    void Clear() {}

    bool OpenSound() const { return m_openSound; }
    void SetOpenSound(bool value);
    bool OpenMusic() const { return m_openMusic; }
    // Also sends OpenMusicChange.
    void SetOpenMusic(bool value);
    bool OpenVibrate() const { return m_openVibrate; }
    // Switching vibration on taps once, so the player feels what was switched on.
    void SetOpenVibrate(bool value);
    int CurLang() const { return curLang; }
    // Stores the language and sends LangChange.
    void SetCurLang(int value);

    // One light haptic tap, when vibration is on.
    void PlayVibrate() const;
    // The name the language list shows; empty for an unsupported number.
    static std::string_view GetLanguageDesc(int lang);
    static bool IsSupported(int lang);

    // The volumes the players are set to: musicValue / soundValue when on, else 0.
    float MusicVolume() const { return m_openMusic ? musicValue : 0.0f; }
    float SoundVolume() const { return m_openSound ? soundValue : 0.0f; }

private:
    // Chinese as simplified Chinese, anything unsupported as English.
    static int SupportedLanguage(int lang);

    bool m_openSound = true;
    bool m_openMusic = true;
    bool m_openVibrate = true;
    int curLang = kEnglish;
};

}  // namespace framework
