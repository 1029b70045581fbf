/*
 * Holds the slow half of reading a message payload: the inline readers in the header return an
 * exact match at once and come here for everything else. Each reader first has Expect check that
 * the position exists, then tries the kinds it accepts, and otherwise logs through Mismatch and
 * returns a neutral value. Object and enum reads have no inline half and always come through here,
 * as they must also compare the C++ type. A caller cannot tell a failed read from a sent zero by
 * the result alone; only the log differs.
 */
#include "framework/bus/MsgArgs.h"

#include <string>

#include "engine/Log.h"
#include "engine/template/TypeName.h"

namespace framework {
namespace {

// What a reader asked for; rendered only when a read fails, so good reads never allocate.
struct Expected {
    std::string_view kind;
    // Set just for objects and enums, where the kind alone does not say which C++ type was wanted.
    const std::type_info* type = nullptr;
    // Kept apart from type because typeid ignores a top-level const.
    bool isConst = false;

    std::string Describe() const {
        if (!type) return std::string(kind);
        return std::string(kind) + "<" + (isConst ? "const " : "") + engine::Demangle(type->name()) + ">";
    }
};

std::string Position(const MsgArgs& args, size_t i) {
    return "Message " + std::string(SendTypeName(args.Type())) + ": argument " + std::to_string(i);
}

// Reports a position past the end itself, so a caller that gets nullptr returns its neutral value
// without logging again. Positions count from 0: reading argument 2 of a two-value payload is
// missing.
const MsgValue* Expect(const MsgArgs& args, size_t i, const Expected& expected) {
    if (const MsgValue* value = args.At(i)) return value;
    engine::Log::Error(Position(args, i) + " is missing (" + std::to_string(args.Count()) + " given), expected " +
                       expected.Describe());
    return nullptr;
}

void Mismatch(const MsgArgs& args, size_t i, const MsgValue& held, const Expected& expected,
              const std::string& why = {}) {
    engine::Log::Error(Position(args, i) + " holds " + held.Describe() + ", expected " + expected.Describe() + why);
}

std::string NotExact(int64_t value) { return " (" + std::to_string(value) + " is not exactly representable)"; }

// Compares as double, which holds every int32_t and every float exactly. 16777217 becomes 16777216
// as a float, so the comparison fails; 16777216 passes.
bool ExactFloat(int32_t value, float& out) {
    out = static_cast<float>(value);
    return static_cast<double>(out) == static_cast<double>(value);
}

bool ExactDouble(int64_t value, double& out) {
    // INT64_MAX rounds up to 2^63 here, so the range test must come before the cast back, which
    // would be undefined for that value.
    out = static_cast<double>(value);
    // 2^63 itself is the one double that does not convert back without overflow.
    return out < 9223372036854775808.0 && static_cast<int64_t>(out) == value;
}

}  // namespace

int MsgArgs::IntSlow(size_t i) const {
    const Expected expected{"Int"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return 0;
    if (const auto* held = value->Get<int32_t>()) return *held;
    // A Long holding 5 ends here too: a wider kind is refused even when its value would fit.
    Mismatch(*this, i, *value, expected);
    return 0;
}

int64_t MsgArgs::LongSlow(size_t i) const {
    const Expected expected{"Long"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return 0;
    if (const auto* held = value->Get<int64_t>()) return *held;
    // Widening from 32 to 64 bits keeps every value, so no exactness check is needed.
    if (const auto* held = value->Get<int32_t>()) return *held;
    Mismatch(*this, i, *value, expected);
    return 0;
}

float MsgArgs::FloatSlow(size_t i) const {
    const Expected expected{"Float"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return 0.0f;
    if (const auto* held = value->Get<float>()) return *held;
    // A Double is not accepted, even one such as 0.5 that a float could hold; the choice goes by
    // kind, and only an Int is tried by value.
    if (const auto* held = value->Get<int32_t>()) {
        float widened = 0.0f;
        if (ExactFloat(*held, widened)) return widened;
        Mismatch(*this, i, *value, expected, NotExact(*held));
        return 0.0f;
    }
    Mismatch(*this, i, *value, expected);
    return 0.0f;
}

double MsgArgs::DoubleSlow(size_t i) const {
    const Expected expected{"Double"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return 0.0;
    if (const auto* held = value->Get<double>()) return *held;
    // Every float and every int32_t fits a double exactly; only the 64-bit case below can lose
    // digits.
    if (const auto* held = value->Get<float>()) return *held;
    if (const auto* held = value->Get<int32_t>()) return *held;
    if (const auto* held = value->Get<int64_t>()) {
        double widened = 0.0;
        if (ExactDouble(*held, widened)) return widened;
        Mismatch(*this, i, *value, expected, NotExact(*held));
        return 0.0;
    }
    Mismatch(*this, i, *value, expected);
    return 0.0;
}

bool MsgArgs::BoolSlow(size_t i) const {
    const Expected expected{"Bool"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return false;
    if (const auto* held = value->Get<bool>()) return *held;
    Mismatch(*this, i, *value, expected);
    return false;
}

std::string_view MsgArgs::TextSlow(size_t i) const {
    const Expected expected{"Text"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return {};
    // The view does not own its characters, so it is good only as long as the sender's text.
    if (const auto* held = value->Get<std::string_view>()) return *held;
    Mismatch(*this, i, *value, expected);
    return {};
}

engine::Vec3 MsgArgs::Vector3Slow(size_t i) const {
    const Expected expected{"Vector3"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return {};
    if (const auto* held = value->Get<engine::Vec3>()) return *held;
    Mismatch(*this, i, *value, expected);
    return {};
}

engine::Vec2 MsgArgs::Vector2Slow(size_t i) const {
    const Expected expected{"Vector2"};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return {};
    if (const auto* held = value->Get<engine::Vec2>()) return *held;
    Mismatch(*this, i, *value, expected);
    return {};
}

void* MsgArgs::ObjectAt(size_t i, const std::type_info& type, bool asConst) const {
    const Expected expected{"Object", &type, asConst};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return nullptr;
    const auto* held = value->Get<MsgValue::ObjectRef>();
    if (held && !held->type) return nullptr;  // a bare nullptr is a null of every type
    // Handing out a T* for a const T* would let a handler change what the sender promised to keep.
    if (held && *held->type == type && (asConst || !held->isConst)) return held->pointer;
    Mismatch(*this, i, *value, expected);
    return nullptr;
}

int64_t MsgArgs::EnumAt(size_t i, const std::type_info& type) const {
    const Expected expected{"Enum", &type};
    const MsgValue* value = Expect(*this, i, expected);
    if (!value) return 0;
    const auto* held = value->Get<MsgValue::EnumRef>();
    // Two enums with the same number are still different types, so the value alone never matches.
    // On failure the caller casts 0 to its enum, whether or not an enumerator has that value.
    if (held && *held->type == type) return held->value;
    Mismatch(*this, i, *value, expected);
    return 0;
}

const MsgArgs& MsgArgs::Empty() {
    // Built on first use and shared from then on, so the returned reference stays valid after the
    // call.
    static const MsgArgs empty;
    return empty;
}

}  // namespace framework
