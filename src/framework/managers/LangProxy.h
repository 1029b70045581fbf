#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "framework/bus/MsgArgs.h"
#include "framework/core/TextFormat.h"

namespace framework {

// Keeps the text element on its node in the current language. Set up on first use (when it
// wakes, or at the first SetData, whichever comes first): without a key it takes the element's
// own text as the key, as authored windows do. It then follows LangChange until it is
// destroyed, and never after.
//
// Templates name it "LangProxy" with the field "key" (see RegisterType).
class LangProxy : public engine::Component {
public:
    // Serialised: the language table key shown.
    std::string key;

    // Makes "LangProxy" known to templates. Start-up calls it once before windows are loaded,
    // and again after the registry was reset.
    static void RegisterType();

    ~LangProxy() override;

    // Shows the key's text, formatted with the arguments when there are any, and keeps it so.
    void SetData(std::string_view textKey, FormatArgs args = {});

    const FormatArgs& Args() const { return args_; }
    bool IsSetUp() const { return isInit_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void SetUp();
    void Show();
    void OnLangChange(const MsgArgs& args);
    void StopListening();

    engine::ComponentRef<engine::ui::Text> text_;
    FormatArgs args_;
    bool isInit_ = false;
    bool listening_ = false;
};

}  // namespace framework
