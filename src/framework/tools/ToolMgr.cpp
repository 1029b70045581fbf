/*
 * Gathers stateless helpers around one singleton that holds the interface height and the timer
 * buffer. The money texts share a path: amounts below the threshold are printed plainly, larger
 * ones are divided by 1000 while the divisions are counted, and that count selects the suffix row.
 * The random helpers reduce a draw to an index, which the header's templates then use on the
 * caller's list. Bad input is mostly logged and answered with a fallback value, so callers need no
 * error path.
 */
#include "framework/tools/ToolMgr.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/scene/Node.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/core/NumberText.h"
#include "framework/data/CellText.h"
#include "framework/data/RefUnits.h"

namespace framework {

namespace {

constexpr double kStep = 1000.0;
// Past the last suffix nothing changes any more; the cap only ends the loop for thresholds
// below 1, where dividing never gets under the threshold.
constexpr int kMaxDivisions = 400;
constexpr float kSpringHalf = 0.1f;
// 5999 seconds, shown as 99:59, the largest time that fits two minute digits.
constexpr int kMaxTimeSeconds = 100 * 60 - 1;

double Threshold(int unitCount) { return std::pow(10.0, unitCount); }

// Divides by 1000 at least once and while the quotient is still at least the threshold.
double DivideDown(double num, double threshold, int& divisions) {
    // With threshold 1000, 1234567 becomes 1234.567 and then 1.234567, leaving divisions at 2.
    divisions = 0;
    do {
        num /= kStep;
        ++divisions;
    } while (num >= threshold && divisions < kMaxDivisions);
    return num;
}

// Below the threshold, or no finite number: the plain text.
bool IsPlain(double num, double threshold) { return !(num >= threshold) || std::isinf(num); }

std::string PlainText(double num, bool getFloat) { return numbertext::FormatFixed(num, getFloat ? 1 : 0); }

// The quotient truncated to two places. Read to 15 digits, a quotient a hair below the threshold
// (999.9999999999999) rounds up to the threshold itself and would read "1000K" for an amount
// short of a million; it shows the largest two-place value below the threshold instead, so the
// next suffix comes only with the amount that reaches it.
double ShownQuotient(double quotient, double threshold) {
    const double shown = numbertext::TruncateDecimals(quotient, 2);
    // The second test limits the correction to quotients truly below the threshold; one still
    // above it after the division cap is shown as it is.
    return shown >= threshold && quotient < threshold ? threshold - 0.01 : shown;
}

// Drops trailing zeros, and then a bare point, keeping at least one character.
void DropTrailingZeros(std::string& text) {
    // "12.30" becomes "12.3" and "12.00" becomes "12". The text must contain a point: "100" would
    // shrink to "1", which is why ACNum_Old calls this only when it printed decimals.
    while (text.size() >= 2) {
        const char last = text.back();
        if (last == '0') {
            text.pop_back();
            continue;
        }
        if (last < '0' || last > '9') text.pop_back();
        return;
    }
}

engine::ISystemInfo& System() { return engine::Services::Instance().System(); }

// Adds each child before descending into it, so a parent precedes its own descendants in the list.
void CollectDescendants(const engine::Node& node, std::vector<engine::Node*>& out) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        engine::Node* child = node.Child(i);
        out.push_back(child);
        CollectDescendants(*child, out);
    }
}

}  // namespace

ToolMgr::ToolMgr() {
    const int width = System().ScreenWidth();
    const int height = System().ScreenHeight();
    if (width > 0 && height > 0) {
        // A 1125 x 2436 screen gives 750 / 1125 * 2436 = 1624. Without a usable size the division
        // is skipped and the field keeps its initial 1334.
        curWindowScaleY = windowScale.x / static_cast<float>(width) * static_cast<float>(height);
    } else {
        engine::Log::Warning("ToolMgr: the screen is " + std::to_string(width) + " x " + std::to_string(height) +
                             "; the interface keeps its reference height");
    }
}

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) {
    const double threshold = unitCount == 3 ? kStep : Threshold(unitCount);
    // Negative amounts also take this way out, whatever their size: -5000 is printed in full,
    // without a suffix.
    if (IsPlain(num, threshold)) return PlainText(num, getFloat);
    int n = 0;
    const double quotient = DivideDown(num, threshold, n);
    std::string text = numbertext::FormatFixed(ShownQuotient(quotient, threshold), 2);
    // Only a full ".00" goes; a single trailing zero stays, so 1500 reads "1.50K".
    if (const size_t at = text.find(".00"); at != std::string::npos) text.erase(at, 3);
    return text + GetUnit(n);
}

std::string ToolMgr::ACNum_Old(double num, bool getFloat, int unitCount) {
    const double threshold = Threshold(unitCount);
    if (IsPlain(num, threshold)) return PlainText(num, getFloat);
    int n = 0;
    const double quotient = DivideDown(num, threshold, n);
    int decimals = 2;
    // 123456 gives 123.456, whose first decimal is 4, so one place is kept. For 100.04 the first
    // decimal is 0 and none is.
    if (quotient >= 100) decimals = numbertext::FirstDecimalDigit(quotient) != 0 ? 1 : 0;
    std::string text = numbertext::FormatFixed(quotient, decimals);
    if (decimals > 0) DropTrailingZeros(text);
    return text + GetUnit(n);
}

std::string ToolMgr::GetUnit(int n) {
    const auto& units = RefUnits::cacheMap();
    // Row keys start at 0 while n starts at 1, so one division reads key 0. A row that is not
    // found also gives an empty suffix.
    if (n <= 0 || static_cast<size_t>(n) >= units.size()) return {};
    const RefUnits* row = units.Find(n - 1);
    return row ? row->Part : std::string();
}

std::string ToolMgr::GetTimeDesc(float second, bool containZero) {
    if (second == 0 && !containZero) return "--:--";
    int s = 0;
    // The limit is tested on the float, before the conversion, because converting a float too
    // large for int is undefined. NaN fails both comparisons and leaves s at 0.
    if (second >= static_cast<float>(kMaxTimeSeconds + 1)) {
        s = kMaxTimeSeconds;
    } else if (second > 0) {
        s = static_cast<int>(second);
    }
    const auto digit = [](int value) { return static_cast<char>('0' + value); };
    std::array<char, 5>& buffer = Instance().m_timeBuffer;
    // 754.9 is cut to 754: 754 / 600 = 1, 12 - 10 = 2, then 34 seconds give 3 and 4, so the text
    // is "12:34".
    buffer[0] = digit(s / 600);
    buffer[1] = digit(s / 60 - 10 * (s / 600));
    buffer[2] = ':';
    buffer[3] = digit(s % 60 / 10);
    buffer[4] = digit(s % 60 % 10);
    return std::string(buffer.data(), buffer.size());
}

int ToolMgr::Range(int min, int max) { return engine::Random::Instance().Range(min, max); }

int ToolMgr::RangeWithMax(int min, int max) {
    if (max <= min) return min;
    // Range excludes its upper end, so max + 1 is what makes max itself possible.
    if (max < std::numeric_limits<int>::max()) return Range(min, max + 1);
    // max + 1 does not fit: draw one lower and shift, or take any integer at all.
    if (min > std::numeric_limits<int>::min()) return Range(min - 1, max) + 1;
    return static_cast<int>(engine::Random::Instance().NextUInt());
}

bool ToolMgr::RangeTrueOrFalse() { return engine::Random::Instance().Value() >= 0.5f; }

float ToolMgr::GetRandomFloat(float min, float max) { return engine::Random::Instance().Range(min, max); }

std::optional<size_t> ToolMgr::WeightedIndex(size_t count, const std::vector<int>& weights) {
    if (count == 0) {
        engine::Log::Error("getrandom list is null");
        return std::nullopt;
    }
    // A single element is returned before the weights are looked at, so its weight list may be
    // empty or of another length.
    if (count == 1) return 0;
    if (weights.size() != count) {
        engine::Log::Error("list and weight count is unique");
        return 0;
    }
    // Summed in 64 bits so that the total can be checked before it is narrowed to the int that
    // Range takes.
    int64_t total = 0;
    for (int weight : weights) total += weight;
    if (total <= 0 || total > std::numeric_limits<int>::max()) {
        engine::Log::Error("RandomWithWeight: the weights add up to " + std::to_string(total) +
                           "; the first element is taken");
        return 0;
    }
    // Weights {1, 3, 6} total 10, so r is 0 to 9: 0 picks index 0, 1 to 3 pick index 1, and 4 to 9
    // pick index 2. A weight of 0 leaves the sum unchanged and is passed over.
    const int r = Range(0, static_cast<int>(total));
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += weights[i];
        if (sum > r) return i;
    }
    return count - 1;  // not reached: the running sum ends at the total, which exceeds r
}

std::optional<size_t> ToolMgr::RandomIndex(size_t count) {
    if (count == 0) {
        engine::Log::Error("getrandom list is null");
        return std::nullopt;
    }
    // Range works on int, so the count is capped before the cast; elements beyond the cap cannot
    // be drawn.
    if (count > static_cast<size_t>(std::numeric_limits<int>::max())) count = std::numeric_limits<int>::max();
    return static_cast<size_t>(Range(0, static_cast<int>(count)));
}

engine::Color ToolMgr::HexToColor(std::string_view hex) {
    if (const std::optional<engine::Color> color = engine::Color::ParseHtml(hex)) return *color;
    engine::Log::Error("Hex " + std::string(hex) + " To Color Failed!");
    return engine::Color::White();
}

// A failed parse and a real "0" return the same value; only the log tells them apart.
int32_t ToolMgr::StringToInt(std::string_view text) {
    if (const std::optional<int32_t> value = tabletext::ParseInt32(tabletext::TrimCell(text))) return *value;
    engine::Log::Error("转换失败");
    return 0;
}

// The action runs when the tween completes, so whatever it captures must live that long, or the
// handle must be killed first.
engine::TweenHandle ToolMgr::Timer(float time, std::function<void()> action) {
    // Only the completion matters; the eased value itself is never read.
    return engine::tween::Float(0, 1, time, {}).SetEase(engine::Ease::Flash).OnComplete(std::move(action));
}

void ToolMgr::Spring(engine::Node* transform, float originScale, float strength) {
    if (!transform) {
        engine::Log::Error("ToolMgr.Spring: no object to spring");
        return;
    }
    // With originScale 1 and strength 0.2 the node grows to 1.2 and returns to 1. The caller
    // supplies the resting scale, so a node caught in mid-spring still heads back to the right
    // size.
    engine::tween::Scale(transform, originScale * (1 + strength), kSpringHalf)
        .OnComplete([node = transform->Weak(), originScale] {
            // The node may be destroyed during the first half, so the callback holds a weak
            // reference and skips the way back if it is gone.
            if (engine::Node* alive = node.Get()) engine::tween::Scale(alive, originScale, kSpringHalf);
        });
}

std::vector<engine::Node*> ToolMgr::FindAllChild(const engine::Node* object) {
    std::vector<engine::Node*> all;
    // A null object gives an empty list, as in FindAllFirstChild.
    if (object) CollectDescendants(*object, all);
    return all;
}

std::vector<engine::Node*> ToolMgr::FindAllFirstChild(const engine::Node* object) {
    std::vector<engine::Node*> children;
    if (!object) return children;
    children.reserve(object->ChildCount());
    for (size_t i = 0; i < object->ChildCount(); ++i) children.push_back(object->Child(i));
    return children;
}

bool ToolMgr::IsPointerOverUI(engine::Vec2 screenPos) {
    // Tested first so that asking early does not reach for an instance that is not there yet.
    if (!engine::ui::UiEventSystem::Exists()) return false;
    return engine::ui::UiEventSystem::Instance().IsPointerOverUI(screenPos);
}

engine::Vec2 ToolMgr::ScreenToUI(engine::Vec2 screenPos) {
    const int width = System().ScreenWidth();
    const int height = System().ScreenHeight();
    if (width <= 0 || height <= 0) {
        engine::Log::Error("ToolMgr.ScreenToUI: the screen is " + std::to_string(width) + " x " +
                           std::to_string(height));
        return {};
    }
    const float scaleY = CurWindowScaleY();
    // On a 1125 x 2436 screen with scaleY 1624, the point (0, 0) maps to (-375, -812) and the
    // middle (562.5, 1218) to (0, 0).
    return {screenPos.x * windowScale.x / static_cast<float>(width) - windowScale.x / 2,
            screenPos.y * scaleY / static_cast<float>(height) - scaleY / 2};
}

float ToolMgr::SignedAngleBetween(engine::Vec3 a, engine::Vec3 b, engine::Vec3 n) {
    const float angle = engine::Vec3::Angle(a, b);
    // The cross product points along n when the turn from a to b is positive about it. From x to y
    // about z gives 90; about -z it gives -90, returned as 270.
    const float sign = engine::Vec3::Dot(n, engine::Vec3::Cross(a, b)) >= 0 ? 1.0f : -1.0f;
    const float result = sign * angle;
    return result <= 0 ? result + 360 : result;
}

}  // namespace framework
