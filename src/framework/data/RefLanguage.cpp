/*
 * Looks up display text by key and language, and fills the records it searches. GetValue finds the
 * row in the shared cache, TextIn picks the column, and WithLineBreaks turns the stored escapes
 * into real line breaks. GetValueParam then formats that result, so a fallback key also serves as
 * a format string.
 */
#include "framework/data/RefLanguage.h"

#include "engine/services/SystemLanguage.h"
#include "framework/settings/SettingsMgr.h"

namespace framework {

namespace {
std::string WithLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a lone backslash at the end of the text. There is no escape for
        // the pair itself: a backslash, a backslash and an n give one backslash and a line break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
}  // namespace

// The reference points into this record, so it changes if the table is read again; GetValue
// returns a copy instead.
const std::string& RefLanguage::TextIn(int language) const {
    using engine::SystemLanguage;
    switch (static_cast<SystemLanguage>(language)) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return CN;
        case SystemLanguage::ChineseTraditional: return ZH_TW;
        case SystemLanguage::German: return DE;
        case SystemLanguage::Spanish: return ES;
        case SystemLanguage::French: return FR;
        case SystemLanguage::Indonesian: return ID;
        case SystemLanguage::Italian: return IT;
        case SystemLanguage::Japanese: return JA;
        case SystemLanguage::Korean: return KO;
        case SystemLanguage::Portuguese: return PT;
        case SystemLanguage::Russian: return RU;
        case SystemLanguage::Thai: return TH;
        case SystemLanguage::Turkish: return TR;
        case SystemLanguage::Vietnamese: return VI;
        default: return Key;
    }
}

std::string RefLanguage::GetValue(std::string_view key, int language) {
    if (key.empty()) return {};
    // Find is used rather than GetRef, which would log an error for each key without a row. A key
    // returned as a fallback keeps its two-character escapes, since only text from a row is
    // converted.
    const RefLanguage* row = cacheMap().Find(std::string(key));
    if (!row) return std::string(key);
    std::string text = WithLineBreaks(row->TextIn(language));
    if (text.empty()) return std::string(key);
    return text;
}

void RefLanguage::LoadByLine(const TableRow& value, int rowLine) {
    // A further language needs a field, a column here and a case in TextIn; without the case
    // TextIn would show Key.
    static constexpr std::tuple kColumns{
        Column{"Key", &RefLanguage::Key},
        Column{"CN", &RefLanguage::CN},
        Column{"DE", &RefLanguage::DE},
        Column{"ES", &RefLanguage::ES},
        Column{"FR", &RefLanguage::FR},
        Column{"ID", &RefLanguage::ID},
        Column{"IT", &RefLanguage::IT},
        Column{"JA", &RefLanguage::JA},
        Column{"KO", &RefLanguage::KO},
        Column{"PT", &RefLanguage::PT},
        Column{"RU", &RefLanguage::RU},
        Column{"TH", &RefLanguage::TH},
        Column{"TR", &RefLanguage::TR},
        Column{"VI", &RefLanguage::VI},
        Column{"ZH_TW", &RefLanguage::ZH_TW},
    };
    ReadColumns(value, rowLine, kColumns);
}

std::string RefLanguage::GetValue(std::string_view key) {
    return GetValue(key, SettingsMgr::Instance().CurLang());
}

std::string RefLanguage::GetValueParam(std::string_view key, const FormatArgs& args) {
    return FormatText(GetValue(key), args);
}

}  // namespace framework
