/*
 * Turns marked-up text into spans in three passes. Tokenize cuts the input into runs and
 * well-formed tags, MatchColourTags pairs opening and closing colour tags, and ParseRichText walks
 * the tokens with a stack of colours to emit spans. Pairing comes before output because an opening
 * tag can be judged only once its closing tag has been found; tokens keep their typed text so that
 * unpaired ones can be printed.
 */
#include "engine/ui/RichText.h"

#include <cstddef>

namespace engine::ui {

namespace {
enum class TokenKind { Text, Open, Close, Sprite };

struct Token {
    TokenKind kind = TokenKind::Text;
    std::string_view text;  // as typed, for runs and for tags that end up printed
    Color color;
    int sprite = -1;
    bool matched = false;   // an opening or closing colour tag with its partner
};

constexpr std::string_view kColorPrefix = "color=";
constexpr std::string_view kSpritePrefix = "sprite=";
constexpr std::string_view kColorClose = "/color";
// More digits than this could overflow an int; no atlas is that large.
constexpr size_t kMaxSpriteDigits = 6;

std::optional<int> ParseSpriteIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxSpriteDigits) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        // Signs and spaces are refused too, while leading zeros pass: "007" gives 7.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// `inner` is what stands between '<' and '>'.
std::optional<Token> ReadTag(std::string_view inner, std::string_view whole) {
    Token token;
    token.text = whole;
    if (inner == kColorClose) {
        token.kind = TokenKind::Close;
        return token;
    }
    if (inner.starts_with(kColorPrefix)) {
        const std::string_view value = inner.substr(kColorPrefix.size());
        const std::optional<Color> color = value.empty() ? std::nullopt : Color::ParseHtml(value);
        if (!color) return std::nullopt;
        token.kind = TokenKind::Open;
        token.color = *color;
        return token;
    }
    if (inner.starts_with(kSpritePrefix)) {
        const std::optional<int> index = ParseSpriteIndex(inner.substr(kSpritePrefix.size()));
        if (!index) return std::nullopt;
        token.kind = TokenKind::Sprite;
        token.sprite = *index;
        // A sprite needs no partner; without this it would be printed as typed.
        token.matched = true;
        return token;
    }
    return std::nullopt;
}

// Each character lands in exactly one token, either in a run or in a tag's text, so nothing typed
// is lost.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t runStart = 0;
    const auto flushRun = [&](size_t end) {
        if (end > runStart) tokens.push_back({TokenKind::Text, text.substr(runStart, end - runStart), {}, -1, false});
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t end = text.find_first_of("<>", i + 1);
        // A '<' with another '<' before any '>' is a plain character; the next one may start a tag.
        if (end == std::string_view::npos) break;
        if (text[end] == '<') {
            // For "a<b<c>" scanning resumes at the second '<', and the first stays in the run.
            i = end;
            continue;
        }
        const std::optional<Token> tag = ReadTag(text.substr(i + 1, end - i - 1), text.substr(i, end - i + 1));
        if (tag) {
            flushRun(i);
            tokens.push_back(*tag);
            runStart = end + 1;
        }
        // A refused tag leaves runStart alone, so its characters stay part of the surrounding run.
        i = end + 1;
    }
    flushRun(text.size());
    return tokens;
}

// A closing tag pairs with the nearest opening one still free. With two opening tags and then one
// closing tag, the second opening is matched and the first stays unmatched, so it is printed.
void MatchColourTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::Open) {
            open.push_back(k);
        } else if (tokens[k].kind == TokenKind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[k].matched = true;
            open.pop_back();
        }
    }
}

void AppendText(std::vector<RichSpan>& out, std::string_view text, const std::optional<Color>& color) {
    if (text.empty()) return;
    // Comparing colours also joins runs split by tags that changed nothing, and a printed tag
    // joins its neighbour. A sprite in between keeps two runs apart.
    if (!out.empty() && out.back().kind == RichSpan::Kind::Text && out.back().color == color) {
        out.back().text += text;
        return;
    }
    out.push_back({RichSpan::Kind::Text, std::string(text), -1, color});
}
}  // namespace

std::vector<RichSpan> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    MatchColourTags(tokens);
    std::vector<RichSpan> out;
    std::vector<Color> colours;
    const auto current = [&]() -> std::optional<Color> {
        if (colours.empty()) return std::nullopt;
        return colours.back();
    };
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Text || !token.matched) {
            AppendText(out, token.text, current());
        } else if (token.kind == TokenKind::Open) {
            colours.push_back(token.color);
        } else if (token.kind == TokenKind::Close) {
            // Matched tags are properly nested, so the top of the stack is the colour its partner
            // pushed.
            colours.pop_back();
        } else {
            out.push_back({RichSpan::Kind::Sprite, {}, token.sprite, current()});
        }
    }
    return out;
}

std::string PlainText(const std::vector<RichSpan>& spans) {
    std::string out;
    for (const RichSpan& span : spans) {
        if (span.kind == RichSpan::Kind::Text) out += span.text;
    }
    return out;
}

}  // namespace engine::ui
