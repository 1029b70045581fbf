#pragma once

#include <string>

namespace engine::ui {
class Text;
}

namespace ui {

// Shows a text that is not a language key (an amount, "+12/s"). A label that showed a language
// key before keeps following language changes through its LangProxy, which would put the old
// key back; the plain text is handed to that proxy instead, so it stays.
void SetPlainText(engine::ui::Text* text, const std::string& value);

}  // namespace ui
