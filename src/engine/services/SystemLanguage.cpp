/*
 * Turns a language value into its English name, and a locale string into a language value. A
 * locale is cut at its encoding, lower-cased and split into code and region; the code is then
 * looked up in a table, except for Chinese, where the region or script decides. A code that is not
 * listed becomes Unknown.
 */
#include "engine/services/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Indexed by the numeric value of SystemLanguage, so the order must match the enumerators:
// English, at index 10, must have the value 10. Unknown stays last because SystemLanguageName
// falls back to the last entry.
constexpr std::array<std::string_view, 43> kNames{
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian", "Catalan",   "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",  "Faroese",   "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian", "Icelandic", "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian", "Norwegian", "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak", "Slovenian", "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

struct CodeLanguage {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes of the listed languages (Chinese is decided by its region or script).
constexpr std::array<CodeLanguage, 43> kCodes{{
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},   {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},     {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},    {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},   {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// `rest` is what follows "zh" in lower case, such as "hant_tw" or "cn". A mark is found anywhere
// in it; with no mark at all the plain Chinese value is returned.
SystemLanguage ChineseFor(const std::string& rest) {
    // Traditional script, or the regions that write it.
    for (std::string_view mark : {"hant", "tw", "hk", "mo"}) {
        if (rest.find(mark) != std::string::npos) return SystemLanguage::ChineseTraditional;
    }
    for (std::string_view mark : {"hans", "cn", "sg"}) {
        if (rest.find(mark) != std::string::npos) return SystemLanguage::ChineseSimplified;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // A value outside the table, also a negative one that wraps to a huge index, gets the last
    // name.
    const auto index = static_cast<size_t>(language);
    return index < kNames.size() ? kNames[index] : kNames.back();
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // "de_AT.UTF-8" becomes "de_at", which splits into code "de" and rest "at". Without a '.' or
    // '@' find_first_of gives npos and substr keeps the whole text.
    const std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (text == "c" || text == "posix") return SystemLanguage::English;
    const size_t cut = text.find_first_of("_-");
    const std::string code = text.substr(0, cut);
    // With no separator `cut` is npos, and npos + 1 wraps to 0, which would take the language code
    // for a region.
    const std::string rest = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    if (code == "zh") return ChineseFor(rest);
    for (const auto& entry : kCodes) {
        if (entry.code == code) return entry.language;
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
