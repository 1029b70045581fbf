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
    // A text that may not fit its rect (a translation, a growing number) shrinks until it does:
    // the front end draws it at the largest size from MinFontSize() up to fontSize at which every
    // line fits the rect and no word has to be cut. Without it the text keeps fontSize and may
    // overflow.
    bool bestFit = false;
    // The smallest size best fit may use; 0 or less: half of fontSize, still readable on a phone.
    int minFontSize = 0;

    int MinFontSize() const;

    // The text as the front end draws it: one plain run when richText is off.
    std::vector<RichSpan> Spans() const;
    // What the player reads, markup removed.
    std::string VisibleText() const { return PlainText(Spans()); }
};

}  // namespace engine::ui
