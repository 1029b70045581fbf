#pragma once

#include <memory>

namespace engine {

// A weak handle for objects whose owner may destroy them while others still point at them
// (nodes, components). The owner holds a Lifetime; handles see nullptr once it is gone.
template <class T>
class WeakRef;

template <class T>
class Lifetime {
public:
    explicit Lifetime(T* self) : cell_(std::make_shared<T*>(self)) {}
    ~Lifetime() { *cell_ = nullptr; }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Ends the life early (for example when destruction is requested, before memory is freed).
    void End() { *cell_ = nullptr; }

private:
    friend class WeakRef<T>;
    std::shared_ptr<T*> cell_;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(const Lifetime<T>& life) : cell_(life.cell_) {}

    T* Get() const { return cell_ ? *cell_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return Get() == nullptr; }
    void Reset() { cell_.reset(); }

private:
    std::shared_ptr<T*> cell_;
};

}  // namespace engine
