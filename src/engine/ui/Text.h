#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label drawn in the node's rect. Only data: a front end lays the glyphs out and draws them.
class Text : public Component {
public:
    std::string text;
    int fontSize = 24;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Reads the colour and sprite markup (see ParseRichText); off, the markup shows as typed.
    bool richText = true;
    // Labels usually sit on buttons whose image takes the pointer, so they let it through.
    bool raycastTarget = false;

    // The text as the front end draws it: one plain run when richText is off.
    std::vector<RichSpan> Spans() const;
    // What the player reads, markup removed.
    std::string VisibleText() const { return PlainText(Spans()); }
};

}  // namespace engine::ui
