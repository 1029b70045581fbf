#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/Singleton.h"
#include "framework/bus/Handler.h"
#include "framework/bus/MsgArgs.h"
#include "framework/bus/MsgPayload.h"
#include "framework/bus/SendType.h"

namespace framework {

// The game's message bus: every handler registered for a type is called, in the order of
// registration, on the sender's thread, before SendMsg returns. Main thread only.
//
// Dispatch runs over a copy of the list taken when the send starts: a handler removed by an
// earlier one is still called this time, one added is first called on the next send. Sends nest.
// A handler that throws ends the dispatch and the exception reaches the sender. The one
// exception to the copy: UnregisterAllOf (a target being destroyed) also strikes the target from
// the sends in progress, so nothing is ever called on a destroyed object.
//
// Sending allocates nothing: arguments live on the sender's stack and the copies go to buffers,
// one per nesting depth, that only grow.
class Send : public engine::Singleton<Send> {
public:
    Send();

    // Appends the handler unless an equal one is registered for the type already.
    static void RegisterMsg(SendType type, Handler handler);
    // Removes the equal handler; one that was never registered is no error.
    static void UnregisterMsg(SendType type, Handler handler);
    // Removes every handler of the target, for every type (for components being destroyed).
    static void UnregisterAllOf(const void* target);

    // Arguments: see MsgValue::Of. A send of a type nobody listens to does nothing.
    template <class... Args>
    static void SendMsg(SendType type, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            Deliver(MsgArgs(type, nullptr, 0));
        } else {
            const MsgPayload<sizeof...(Args)> payload(type, args...);
            Deliver(payload.View());
        }
    }

    size_t HandlerCount(SendType type) const;
    bool IsRegistered(SendType type, const Handler& handler) const;
    // How many sends are in progress (0 outside any handler).
    size_t Depth() const { return depth_; }

private:
    struct SnapshotEntry {
        explicit SnapshotEntry(const Handler& h) : handler(h) {}
        Handler handler;
        bool live = true;  // false once the target has been destroyed
    };

    static void Deliver(const MsgArgs& args);

    void Add(SendType type, const Handler& handler);
    void Remove(SendType type, const Handler& handler);
    void RemoveTarget(const void* target);
    void Dispatch(const MsgArgs& args);
    std::vector<SnapshotEntry>& SnapshotFor(size_t depth);

    // Indexed by the message number; slot 0 stays empty.
    std::array<std::vector<Handler>, kLastSendType + 1> lists_;
    std::deque<std::vector<SnapshotEntry>> snapshots_;  // one per nesting depth, grow only
    size_t depth_ = 0;
};

}  // namespace framework
