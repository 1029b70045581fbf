#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace framework {

// One argument of a message, held by value so that a send never touches the heap: numbers,
// flags and vectors inline, a text as a view of the sender's characters (they outlive the
// dispatch because the sender's call is still running), a pointer or an enum with its C++ type
// so that a reader asking for another type is caught.
class MsgValue {
public:
    enum class Kind : uint8_t { Int, Long, Float, Double, Bool, Text, Vector3, Vector2, Object, Enum };

    // A pointer argument. `type` is null for a bare nullptr, which reads as a null of any type.
    struct ObjectRef {
        void* pointer = nullptr;
        const std::type_info* type = nullptr;
        bool isConst = false;
    };
    struct EnumRef {
        int64_t value = 0;
        const std::type_info* type = nullptr;
    };

    // Sendable: bool; integers (up to 32 bits as Int, 64-bit signed and 32-bit unsigned as Long);
    // float; double; enums; const char*, char arrays, std::string, std::string_view as Text;
    // engine::Vec3; engine::Vec2; pointers and nullptr.
    template <class A>
    static MsgValue Of(const A& value);

    Kind GetKind() const { return static_cast<Kind>(data_.index()); }

    // The stored value when it is held as exactly T (int32_t, int64_t, float, double, bool,
    // std::string_view, engine::Vec3, engine::Vec2, ObjectRef, EnumRef); nullptr otherwise.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&data_);
    }

    // What the value is, for error lines: "Int", "Object<const engine::Node>", "Enum<CurrencyType>".
    std::string Describe() const;

private:
    using Data = std::variant<int32_t, int64_t, float, double, bool, std::string_view, engine::Vec3, engine::Vec2,
                              ObjectRef, EnumRef>;
    static_assert(std::variant_size_v<Data> == static_cast<size_t>(Kind::Enum) + 1, "one Kind per alternative");

    template <class T>
    explicit MsgValue(std::in_place_type_t<T> tag, T value) : data_(tag, value) {}

    template <class T>
    static MsgValue Hold(T value) {
        return MsgValue(std::in_place_type<T>, value);
    }

    Data data_;
};

namespace detail {
template <class>
inline constexpr bool kUnsendable = false;
}

template <class A>
MsgValue MsgValue::Of(const A& value) {
    using D = std::remove_cv_t<A>;
    if constexpr (std::is_array_v<D>) {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<D>>, char>,
                      "only char arrays (texts) can be sent as arrays");
        // A fixed buffer may be shorter than its array; never read past it.
        const char* end = std::find(std::begin(value), std::end(value), '\0');
        return Hold(std::string_view(value, static_cast<size_t>(end - value)));
    } else if constexpr (std::is_same_v<D, bool>) {
        return Hold<bool>(value);
    } else if constexpr (std::is_enum_v<D>) {
        return Hold(EnumRef{static_cast<int64_t>(value), &typeid(D)});
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (std::is_signed_v<D> ? sizeof(D) <= 4 : sizeof(D) < 4) {
            return Hold(static_cast<int32_t>(value));
        } else if constexpr (std::is_signed_v<D> ? sizeof(D) <= 8 : sizeof(D) <= 4) {
            return Hold(static_cast<int64_t>(value));
        } else {
            static_assert(detail::kUnsendable<D>, "an unsigned 64-bit number may not fit a Long; cast it first");
        }
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        return Hold<D>(value);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return Hold(value ? std::string_view(value) : std::string_view());
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return Hold(std::string_view(value));
    } else if constexpr (std::is_same_v<D, engine::Vec3> || std::is_same_v<D, engine::Vec2>) {
        return Hold<D>(value);
    } else if constexpr (std::is_null_pointer_v<D>) {
        return Hold(ObjectRef{});
    } else if constexpr (std::is_pointer_v<D>) {
        using Pointee = std::remove_pointer_t<D>;
        static_assert(!std::is_function_v<Pointee> && !std::is_volatile_v<Pointee>,
                      "only pointers to objects can be sent");
        return Hold(ObjectRef{const_cast<void*>(static_cast<const void*>(value)), &typeid(Pointee),
                              std::is_const_v<Pointee>});
    } else {
        static_assert(detail::kUnsendable<D>, "this type cannot travel on the bus");
    }
}

}  // namespace framework
