/*
 * Converts pointer positions between screen pixels and reference units, and keys to and from their
 * script words, so that recording and playback follow the same rules. Each axis is scaled on its
 * own, by its pixel count against the reference width or height. Both key lookups read one table,
 * so a word written by one is understood by the other.
 */
#include "app/ScriptInput.h"

#include <array>
#include <charconv>
#include <utility>

#include "app/ScriptDriver.h"

namespace app {

namespace {

constexpr std::array<std::pair<engine::Key, std::string_view>, 8> kKeyNames{{
    {engine::Key::Escape, "escape"},
    {engine::Key::Back, "back"},
    {engine::Key::Space, "space"},
    {engine::Key::Return, "return"},
    {engine::Key::Left, "left"},
    {engine::Key::Right, "right"},
    {engine::Key::Up, "up"},
    {engine::Key::Down, "down"},
}};

double ToScreen(double reference, int pixels, double referenceSize) {
    return reference * static_cast<double>(pixels) / referenceSize;
}

// On a screen 1080 pixels wide, x 540 gives 540 * 750 / 1080 = 375, which ToScreen turns back into
// 540. A size of zero or less gives 0 instead of dividing by it.
double ToReference(float screen, int pixels, double referenceSize) {
    // The quotient is within a few double steps of the true one, far inside half a float step,
    // so ToScreen rounds it back to the same float.
    return pixels > 0 ? static_cast<double>(screen) * referenceSize / static_cast<double>(pixels) : 0;
}

}  // namespace

engine::Vec2 ReferenceToScreen(ReferencePoint reference, int screenWidth, int screenHeight) {
    return {static_cast<float>(ToScreen(reference.x, screenWidth, ScriptDriver::kReferenceWidth)),
            static_cast<float>(ToScreen(reference.y, screenHeight, ScriptDriver::kReferenceHeight))};
}

ReferencePoint ScreenToReference(engine::Vec2 screen, int screenWidth, int screenHeight) {
    return {ToReference(screen.x, screenWidth, ScriptDriver::kReferenceWidth),
            ToReference(screen.y, screenHeight, ScriptDriver::kReferenceHeight)};
}

std::string NumberText(double value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars writes no terminator, so the string has to end at result.ptr.
    return std::string(text.data(), result.ptr);
}

// Empty for a key outside the table, which SessionRecorder::Key takes as the sign to skip it.
std::string_view KeyName(engine::Key key) {
    for (const auto& [k, name] : kKeyNames) {
        if (k == key) return name;
    }
    return {};
}

std::optional<engine::Key> KeyFromName(std::string_view name) {
    for (const auto& [key, n] : kKeyNames) {
        if (n == name) return key;
    }
    return std::nullopt;
}

}  // namespace app
