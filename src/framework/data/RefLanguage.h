#pragma once

#include <string>
#include <string_view>

#include "framework/core/TextFormat.h"
#include "framework/data/RefRecord.h"

namespace framework {

// One text in every language the game ships. The key doubles as the English text. Read from
// "refdata/language".
class RefLanguage : public RefRecord<RefLanguage, std::string> {
public:
    static constexpr std::string_view kClassName = "RefLanguage";
    static constexpr std::string_view kKeyName = "Key";

    std::string Key;
    std::string CN;
    std::string DE;
    std::string ES;
    std::string FR;
    std::string ID;
    std::string IT;
    std::string JA;
    std::string KO;
    std::string PT;
    std::string RU;
    std::string TH;
    std::string TR;
    std::string VI;
    std::string ZH_TW;

    // The column shown for a language number (the platform's numbering, as the settings store
    // it): Chinese (6 and 40) reads CN, 41 ZH_TW, and so on; a language the game does not
    // ship reads Key.
    const std::string& TextIn(int language) const;

    // The key's text in the language, with every two-character "\n" made a line break. An
    // empty key gives the empty text; a key without a row, or with an empty text in that
    // language, gives the key itself. Quiet: a missing text is shown, not logged.
    static std::string GetValue(std::string_view key, int language);
    // The same in the settings' current language.
    static std::string GetValue(std::string_view key);
    // That text used as a format for the arguments ("{0}", "{1}", ...; see FormatText).
    static std::string GetValueParam(std::string_view key, const FormatArgs& args);

    void LoadByLine(const TableRow& value, int rowLine) override;
};

}  // namespace framework
