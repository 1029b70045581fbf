#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

namespace framework {

// Small helpers the whole game shares: the short money text, the timer text, random draws,
// colour and number parsing, a delayed call, a scale "pop", child lookups and screen and angle
// conversions. The helpers are static; the singleton holds what they share (the user-interface
// height for this screen, measured once, and the timer text's buffer). Main thread only.
class ToolMgr : public engine::Singleton<ToolMgr> {
public:
    // The reference size the user interface is laid out in.
    static constexpr engine::Vec2 windowScale{750, 1334};

    ToolMgr();

    // The user interface's height in reference units on this screen: 750 / width x height.
    static float CurWindowScaleY() { return Instance().curWindowScaleY; }

    // --- Big numbers ---

    // The short text of an amount, as every price and balance shows it: below 1000 (10^unitCount
    // for other counts) the whole number ("#0", or "#0.0" with getFloat); above, divided by 1000
    // until below, truncated to two places, ".00" dropped, followed by the suffix for 1000^n:
    // 1234 -> "1.23K", 1500 -> "1.50K", 2000 -> "2K", 999.99 -> "1000", 999999.9999999999 ->
    // "999.99K" (the truncation never reaches the next suffix). Infinity and NaN show as
    // "Infinity" and "NaN".
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    // The older short text (purchase offers' diamonds): one place from 100 on when it is not 0,
    // two below, rounded, trailing zeros and a bare point dropped: 1500 -> "1.5K", 123456 ->
    // "123.5K".
    static std::string ACNum_Old(double num, bool getFloat = false, int unitCount = 3);
    // The suffix for 1000^n: the units row keyed n - 1 while 0 < n < the number of rows, else empty.
    static std::string GetUnit(int n);

    // --- Time text ---

    // "MM:SS" of the whole seconds; "--:--" for exactly 0 unless containZero. Negative and
    // not-a-number seconds show as 00:00, 100 minutes and more as 99:59. Reuses one buffer, so
    // a countdown can call it every frame.
    static std::string GetTimeDesc(float second, bool containZero);

    // --- Random draws (engine::Random) ---

    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included; min when max <= min.
    static int RangeWithMax(int min, int max);
    // True when a draw from [0, 1] is at least 0.5.
    static bool RangeTrueOrFalse();
    // Uniform in [min, max], both ends included.
    static float GetRandomFloat(float min, float max);
    // An element drawn with the integer weights of the same positions. Empty list: logged,
    // nothing. One element: that one. Lists of different lengths, or weights that add up to
    // nothing: logged, the first element.
    template <class T>
    static std::optional<T> RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList);
    // A uniformly drawn element, taken out of the list (the others keep their order). Empty
    // list: logged, nothing.
    template <class T>
    static std::optional<T> RandomAndRemove(std::vector<T>& list);

    // --- Text and colour ---

    // An HTML colour ("#RRGGBB", "#RRGGBBAA", "#RGB", names). A text that is none is logged
    // and gives white, which leaves a tinted picture as drawn.
    static engine::Color HexToColor(std::string_view hex);
    // A decimal 32-bit integer, blanks around allowed; anything else is logged and gives 0.
    static int32_t StringToInt(std::string_view text);

    // --- Timing and effects (scaled game time) ---

    // Calls action once after `time` seconds unless the returned handle is killed first.
    static engine::TweenHandle Timer(float time, std::function<void()> action);
    // A short "pop": scales the node uniformly to originScale x (1 + strength) in 0.1 s and back
    // to originScale in 0.1 s.
    static void Spring(engine::Node* transform, float originScale, float strength);

    // --- Scene helpers ---

    // Every descendant, inactive ones included, depth first in sibling order; not the node itself.
    static std::vector<engine::Node*> FindAllChild(const engine::Node* object);
    // The direct children in sibling order.
    static std::vector<engine::Node*> FindAllFirstChild(const engine::Node* object);
    // Whether the screen point is over any hit target of the user interface; false before the
    // user-interface event system exists.
    static bool IsPointerOverUI(engine::Vec2 screenPos);
    // The screen point in reference user-interface units, origin at the screen's centre.
    static engine::Vec2 ScreenToUI(engine::Vec2 screenPos);
    // Degrees from a to b about the axis n, in (0, 360]: parallel vectors give 360, not 0.
    static float SignedAngleBetween(engine::Vec3 a, engine::Vec3 b, engine::Vec3 n);

private:
    static std::optional<size_t> WeightedIndex(size_t count, const std::vector<int>& weights);
    static std::optional<size_t> RandomIndex(size_t count);

    float curWindowScaleY = windowScale.y;
    std::array<char, 5> m_timeBuffer{};
};

template <class T>
std::optional<T> ToolMgr::RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList) {
    const std::optional<size_t> index = WeightedIndex(list.size(), weightList);
    if (!index) return std::nullopt;
    return list[*index];
}

template <class T>
std::optional<T> ToolMgr::RandomAndRemove(std::vector<T>& list) {
    const std::optional<size_t> index = RandomIndex(list.size());
    if (!index) return std::nullopt;
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(*index);
    T picked = std::move(*at);
    list.erase(at);
    return picked;
}

}  // namespace framework
