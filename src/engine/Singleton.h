#pragma once

#include <functional>
#include <memory>

namespace engine {

// Every process-wide object is a singleton that registers how to tear itself down, so a test can
// start from nothing with one call. Nothing in the game or the frame loop calls ResetAll.
class SingletonRegistry {
public:
    using ResetFn = void (*)();

    static void Register(ResetFn reset);
    // Tears down every live singleton, the most recently created first.
    static void ResetAll();
};

// Created on first use with T's default constructor; lives until ResetAll (or the process end).
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) {
            instance_ = std::make_unique<T>();
            SingletonRegistry::Register(&Singleton::Reset);
        }
        return *instance_;
    }
    static bool Exists() { return instance_ != nullptr; }
    static void Reset() { instance_.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace engine
