#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {

// One piece of a parsed text: a run of characters, or an inline sprite marker.
struct RichSpan {
    enum class Kind { Text, Sprite };

    Kind kind = Kind::Text;
    std::string text;             // for Text spans
    int sprite = -1;              // for Sprite spans: N of <sprite=N>
    std::optional<Color> color;   // the innermost <color> in force; none: the text's own colour

    bool operator==(const RichSpan&) const = default;
};

// Splits a text with the markup the game uses: <color=VALUE>...</color> (VALUE as
// Color::ParseHtml reads it, "#RRGGBB" in practice; nesting allowed) and <sprite=N>. Anything
// else that looks like a tag, a colour tag without its closing tag, a closing tag without an
// opening one, and a bad colour or sprite number stay in the text as typed. Neighbouring runs
// of the same colour are merged; empty runs are dropped.
std::vector<RichSpan> ParseRichText(std::string_view text);

// The characters of the Text spans, joined: what the player reads, sprites left out.
std::string PlainText(const std::vector<RichSpan>& spans);

}  // namespace engine::ui
