#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "framework/bus/MsgValue.h"
#include "framework/bus/SendType.h"

namespace framework {

// The positional payload a handler receives: a view of the values the sender passed, valid
// while the handler runs (keep copies, never the view or a Text, beyond that).
//
// A read of a missing position, or of a position holding another kind, logs an error naming the
// message, the position and the expected kind and answers the neutral value (0, false, empty,
// zero vector, nullptr, the enum's zero). A number is also read as a wider kind when its value is
// kept exactly: an Int as Long, Float or Double, a Long or Float as Double. Float from Int and
// Double from Long check the value (16777217 is no Float). Nothing narrows.
class MsgArgs {
public:
    MsgArgs() = default;
    MsgArgs(SendType type, const MsgValue* values, size_t count) : type_(type), values_(values), count_(count) {}

    // The message being delivered (SendType 0, named "Unknown", for Empty() and default-built ones).
    SendType Type() const { return type_; }
    size_t Count() const { return count_; }
    // The value at a position, or nullptr when the payload is shorter; never logs. For handlers
    // of messages whose senders pass different payloads.
    const MsgValue* At(size_t i) const { return i < count_ ? &values_[i] : nullptr; }

    // The exact kind is read inline; widening and errors take the slow path.
    int Int(size_t i) const { return Read<int32_t>(i, &MsgArgs::IntSlow); }
    int64_t Long(size_t i) const { return Read<int64_t>(i, &MsgArgs::LongSlow); }
    float Float(size_t i) const { return Read<float>(i, &MsgArgs::FloatSlow); }
    double Double(size_t i) const { return Read<double>(i, &MsgArgs::DoubleSlow); }
    bool Bool(size_t i) const { return Read<bool>(i, &MsgArgs::BoolSlow); }
    std::string_view Text(size_t i) const { return Read<std::string_view>(i, &MsgArgs::TextSlow); }
    engine::Vec3 Vector3(size_t i) const { return Read<engine::Vec3>(i, &MsgArgs::Vector3Slow); }
    engine::Vec2 Vector2(size_t i) const { return Read<engine::Vec2>(i, &MsgArgs::Vector2Slow); }

    // A pointer sent as exactly T* (a base or derived class is another type); Object<const T>
    // also reads a T*. A sent nullptr or null T* reads as nullptr without an error.
    template <class T>
    T* Object(size_t i) const {
        static_assert(!std::is_reference_v<T> && !std::is_pointer_v<T>, "Object<T> reads a T*; name T");
        using Bare = std::remove_cv_t<T>;
        return static_cast<T*>(ObjectAt(i, typeid(Bare), std::is_const_v<T>));
    }

    // An enum sent as exactly E.
    template <class E>
    E Enum(size_t i) const {
        static_assert(std::is_enum_v<E>, "Enum<E> reads an enum type");
        return static_cast<E>(EnumAt(i, typeid(E)));
    }

    // The shared payload of a message without arguments, e.g. for a window calling its own
    // handler when it opens.
    static const MsgArgs& Empty();

private:
    template <class T>
    T Read(size_t i, T (MsgArgs::*slow)(size_t) const) const {
        if (i < count_) {
            if (const T* held = values_[i].Get<T>()) return *held;
        }
        return (this->*slow)(i);
    }

    int IntSlow(size_t i) const;
    int64_t LongSlow(size_t i) const;
    float FloatSlow(size_t i) const;
    double DoubleSlow(size_t i) const;
    bool BoolSlow(size_t i) const;
    std::string_view TextSlow(size_t i) const;
    engine::Vec3 Vector3Slow(size_t i) const;
    engine::Vec2 Vector2Slow(size_t i) const;
    void* ObjectAt(size_t i, const std::type_info& type, bool asConst) const;
    int64_t EnumAt(size_t i, const std::type_info& type) const;

    SendType type_ = static_cast<SendType>(0);
    const MsgValue* values_ = nullptr;
    size_t count_ = 0;
};

}  // namespace framework
