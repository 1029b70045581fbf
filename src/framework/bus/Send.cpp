#include "framework/bus/Send.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace framework {
namespace {

// Room for the usual nesting and list lengths up front, so even the first sends do not allocate.
constexpr size_t kReservedDepths = 4;
constexpr size_t kReservedHandlers = 32;

std::string Describe(SendType type) {
    return std::string(SendTypeName(type)) + " (" + std::to_string(static_cast<int32_t>(type)) + ")";
}

size_t Slot(SendType type) { return static_cast<size_t>(type); }

// Counts the sends in progress, also when a handler throws out of one.
class DepthScope {
public:
    explicit DepthScope(size_t& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    size_t& depth_;
};

}  // namespace

Send::Send() {
    snapshots_.resize(kReservedDepths);
    for (auto& snapshot : snapshots_) snapshot.reserve(kReservedHandlers);
}

void Send::RegisterMsg(SendType type, Handler handler) { Instance().Add(type, handler); }

void Send::UnregisterMsg(SendType type, Handler handler) {
    // Nothing can be registered before the bus exists; do not create it during a teardown.
    if (Exists()) Instance().Remove(type, handler);
}

void Send::UnregisterAllOf(const void* target) {
    if (Exists() && target) Instance().RemoveTarget(target);
}

void Send::Deliver(const MsgArgs& args) {
    if (!IsKnownSendType(args.Type())) {
        engine::Log::Error("Send: message " + Describe(args.Type()) + " is not a known message type; not sent");
        return;
    }
    if (Exists()) Instance().Dispatch(args);
}

size_t Send::HandlerCount(SendType type) const { return IsKnownSendType(type) ? lists_[Slot(type)].size() : 0; }

bool Send::IsRegistered(SendType type, const Handler& handler) const {
    if (!IsKnownSendType(type)) return false;
    const auto& list = lists_[Slot(type)];
    return std::find(list.begin(), list.end(), handler) != list.end();
}

void Send::Add(SendType type, const Handler& handler) {
    if (!IsKnownSendType(type)) {
        engine::Log::Error("Send: message " + Describe(type) + " is not a known message type; handler not registered");
        return;
    }
    if (!handler.Target()) {
        engine::Log::Error("Send: a handler without a target was not registered for " + Describe(type));
        return;
    }
    auto& list = lists_[Slot(type)];
    if (std::find(list.begin(), list.end(), handler) != list.end()) return;
    list.push_back(handler);
}

void Send::Remove(SendType type, const Handler& handler) {
    if (!IsKnownSendType(type)) return;
    auto& list = lists_[Slot(type)];
    const auto found = std::find(list.begin(), list.end(), handler);
    if (found != list.end()) list.erase(found);
}

void Send::RemoveTarget(const void* target) {
    for (auto& list : lists_) {
        std::erase_if(list, [target](const Handler& handler) { return handler.Target() == target; });
    }
    for (size_t depth = 0; depth < depth_; ++depth) {
        for (auto& entry : snapshots_[depth]) {
            if (entry.handler.Target() == target) entry.live = false;
        }
    }
}

std::vector<Send::SnapshotEntry>& Send::SnapshotFor(size_t depth) {
    if (snapshots_.size() <= depth) snapshots_.resize(depth + 1);
    auto& snapshot = snapshots_[depth];
    snapshot.clear();
    return snapshot;
}

void Send::Dispatch(const MsgArgs& args) {
    const auto& list = lists_[Slot(args.Type())];
    if (list.empty()) return;

    auto& snapshot = SnapshotFor(depth_);
    for (const Handler& handler : list) snapshot.emplace_back(handler);
    // Nested sends fill deeper snapshots and leave this one in place (a deque never moves its
    // elements when it grows); only UnregisterAllOf writes to it, clearing `live` flags.
    const SnapshotEntry* entries = snapshot.data();
    const size_t count = snapshot.size();

    const DepthScope scope(depth_);
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].live) entries[i].handler(args);
    }
}

}  // namespace framework
