#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/Log.h"
#include "engine/scene/Component.h"

namespace engine::ui {

// Callbacks held by a widget, each named by an id so its owner can remove just that one.
// Invoking is safe against anything the callbacks do: they may add or remove listeners (a removed
// one that has not run yet is skipped, an added one waits for the next call) or free the widget
// that holds the list (the call stops, touching nothing of it).
template <class... Args>
class ListenerList {
public:
    using Fn = std::function<void(Args...)>;

    // The listener's id (never 0 and never reused by this list); 0, logged, for an empty function.
    int Add(Fn fn, std::string_view owner) {
        if (!fn) {
            Log::Error(std::string(owner) + ": AddListener with an empty function ignored");
            return 0;
        }
        entries_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(fn), false}));
        return nextId_++;
    }

    bool Remove(int id) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
        if (it == entries_.end()) return false;
        (*it)->removed = true;
        entries_.erase(it);
        return true;
    }

    void Clear() {
        for (const auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }

    // Calls every listener present now, in the order they were added, while `owner` lives.
    void Invoke(WeakRef<Component> owner, Args... args) {
        // The snapshot keeps each running function alive even if the list or its widget goes.
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            entry->fn(args...);
            if (owner.Expired()) return;
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        bool removed;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace engine::ui
