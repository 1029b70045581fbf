#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace economy {

// Owned models by key, iterated in the order they were added (table order). Addresses stay
// put for the map's life, so other code may keep plain pointers to the models.
//
//     for (const auto& [floorKey, floor] : world.floorDic) total += floor->Level();
//     if (FloorInfo* floor = world.floorDic.Find(12)) ...
template <class Key, class T>
class OrderedMap {
public:
    using Entry = std::pair<Key, std::unique_ptr<T>>;

    // Adds the model under the key; a key that is present already keeps its model and the new
    // one is dropped (nullptr is returned then).
    T* Add(const Key& key, std::unique_ptr<T> value) {
        if (Contains(key)) return nullptr;
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second.get();
    }

    T* Find(const Key& key) const {
        for (const Entry& entry : entries_) {
            if (entry.first == key) return entry.second.get();
        }
        return nullptr;
    }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    // The first model added; nullptr when empty.
    T* First() const { return entries_.empty() ? nullptr : entries_.front().second.get(); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace economy
