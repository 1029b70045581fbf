#pragma once

#include <array>
#include <cstddef>

#include "framework/bus/MsgArgs.h"
#include "framework/bus/MsgValue.h"
#include "framework/bus/SendType.h"

namespace framework {

// The storage behind one send: the arguments converted in place, on the sender's stack. Texts
// are views of the arguments, so a payload must not outlive what it was built from (a temporary
// std::string lives to the end of the statement that sends it, which is what SendMsg relies on).
template <size_t N>
class MsgPayload {
public:
    template <class... Values>
        requires(sizeof...(Values) == N)
    explicit MsgPayload(SendType type, const Values&... values) : type_(type), values_{MsgValue::Of(values)...} {}

    MsgPayload(const MsgPayload&) = delete;
    MsgPayload& operator=(const MsgPayload&) = delete;

    // Valid while this payload lives.
    MsgArgs View() const { return MsgArgs(type_, values_.data(), N); }

private:
    SendType type_;
    std::array<MsgValue, N> values_;
};

template <class... Values>
MsgPayload(SendType, const Values&...) -> MsgPayload<sizeof...(Values)>;

}  // namespace framework
