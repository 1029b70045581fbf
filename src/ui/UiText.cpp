#include "ui/UiText.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "framework/managers/LangProxy.h"

namespace ui {

void SetPlainText(engine::ui::Text* text, const std::string& value) {
    if (!text) return;
    if (framework::LangProxy* proxy = text->node().GetComponent<framework::LangProxy>()) {
        // "{0}" is no key of the language table, so the proxy shows the argument as it is.
        proxy->SetData("{0}", {value});
        return;
    }
    text->text = value;
}

}  // namespace ui
