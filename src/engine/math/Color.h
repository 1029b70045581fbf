#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Linear 0..1 channels.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static Color Lerp(Color a, Color b, float t);

    // HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the usual names ("red", "white",
    // "orange", ...), case-insensitive. Nothing for anything else.
    static std::optional<Color> ParseHtml(std::string_view text);
    // Upper-case "RRGGBB" (or "RRGGBBAA" with alpha) of the colour rounded to bytes.
    std::string ToHtml(bool withAlpha = false) const;
};

}  // namespace engine
