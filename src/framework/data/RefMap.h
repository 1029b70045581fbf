#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>

namespace framework {

// The records of one table by key, in the order their rows were first read ("table order").
// A record keeps its address for as long as the map lives: storing under a key that is
// already present overwrites that record in place, so pointers from GetRef never dangle when a
// table is read again.
template <class Key, class Record>
class RefMap {
public:
    struct Entry {
        Key key;
        Record value;
    };

    const Record* Find(const Key& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }

    const Record& Store(const Key& key, Record record) {
        if (const auto it = index_.find(key); it != index_.end()) {
            Record& stored = entries_[it->second].value;
            stored = std::move(record);
            return stored;
        }
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{key, std::move(record)});
        return entries_.back().value;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const Key& key) const { return index_.contains(key); }

    // Entries in table order, each with `key` and `value`.
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

private:
    std::deque<Entry> entries_;  // a deque keeps element addresses while it grows
    std::unordered_map<Key, size_t> index_;
};

}  // namespace framework
