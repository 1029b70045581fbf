#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

namespace framework {

// Values by key, iterated in the order their keys were first stored ("table order"). A value
// keeps its address for as long as the map lives, so other code may hold plain pointers to it:
// storing under a key that is present overwrites that value in place.
//
// A map of std::unique_ptr owns its models, and Find, Add and First answer the model itself:
//
//     for (const auto& [floorKey, floor] : world.floorDic) total += floor->Level();
//     if (FloorInfo* floor = world.floorDic.Find(12)) ...
//     if (const RefBoss* boss = RefBoss::cacheMap().Find(2)) ...
template <class Key, class Value>
class OrderedMap {
    template <class V>
    struct Access {
        using Pointer = const V*;
        static Pointer Of(const V& value) { return &value; }
    };
    template <class T, class Deleter>
    struct Access<std::unique_ptr<T, Deleter>> {
        using Pointer = T*;
        static Pointer Of(const std::unique_ptr<T, Deleter>& value) { return value.get(); }
    };

public:
    struct Entry {
        Key key;
        Value value;
    };
    // What Find answers: the stored value, or the owned model of a std::unique_ptr.
    using Pointer = typename Access<Value>::Pointer;

    // nullptr when the key is absent.
    Pointer Find(const Key& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : Access<Value>::Of(entries_[it->second].value);
    }
    bool Contains(const Key& key) const { return index_.contains(key); }

    // Adds the value under a new key; a key that is present keeps its value, the new one is
    // dropped and nullptr is answered.
    Pointer Add(const Key& key, Value value) {
        if (Contains(key)) return nullptr;
        return Access<Value>::Of(Append(key, std::move(value)));
    }

    // Stores the value under the key, overwriting in place the value already stored there.
    const Value& Store(const Key& key, Value value) {
        if (const auto it = index_.find(key); it != index_.end()) {
            Value& stored = entries_[it->second].value;
            stored = std::move(value);
            return stored;
        }
        return Append(key, std::move(value));
    }

    // The value stored first; nullptr when empty.
    Pointer First() const { return entries_.empty() ? nullptr : Access<Value>::Of(entries_.front().value); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entries in table order, each with `key` and `value`.
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

private:
    const Value& Append(const Key& key, Value value) {
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{key, std::move(value)});
        return entries_.back().value;
    }

    std::deque<Entry> entries_;  // a deque keeps element addresses while it grows
    std::unordered_map<Key, size_t> index_;
};

}  // namespace framework
