#pragma once

#include <concepts>
#include <cstring>
#include <type_traits>

#include "framework/bus/MsgArgs.h"

namespace framework {

// A target object and one of its methods taking the payload. Two handlers are equal when both
// name the same object and the same method, however often they are built: a window builds one
// to register and an equal one later to unregister. Small and trivially copyable, so the bus can
// copy its lists into reusable buffers without allocating.
class Handler {
public:
    // `method` may be a method of a base class of T.
    template <class T, class C>
        requires std::derived_from<T, C>
    Handler(T* target, void (C::*method)(const MsgArgs&))
        : target_(static_cast<const void*>(target)), object_(static_cast<C*>(target)), ops_(&Ops<C, decltype(method)>::kTable) {
        StoreMethod(method);
    }

    template <class T, class C>
        requires std::derived_from<T, C>
    Handler(const T* target, void (C::*method)(const MsgArgs&) const)
        : target_(static_cast<const void*>(target)), object_(static_cast<const C*>(target)), ops_(&Ops<C, decltype(method)>::kTable) {
        StoreMethod(method);
    }

    bool operator==(const Handler& other) const {
        return target_ == other.target_ && object_ == other.object_ && ops_ == other.ops_ &&
               ops_->sameMethod(method_, other.method_);
    }

    // The object as it was given; what Send::UnregisterAllOf matches.
    const void* Target() const { return target_; }

    // Calls the method on the target; a handler without a target logs an error instead.
    void operator()(const MsgArgs& args) const {
        if (!object_) {
            ReportMissingTarget(args);
            return;
        }
        ops_->invoke(object_, method_, args);
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);

    struct Table {
        void (*invoke)(const void* object, const unsigned char* method, const MsgArgs& args);
        bool (*sameMethod)(const unsigned char* a, const unsigned char* b);
    };

    // One table per class and method signature: equal tables mean the stored bytes hold the same
    // member-pointer type and may be compared as such.
    template <class C, class M>
    struct Ops {
        static M Load(const unsigned char* bytes) {
            M method{};
            std::memcpy(&method, bytes, sizeof(M));
            return method;
        }
        static void Invoke(const void* object, const unsigned char* method, const MsgArgs& args) {
            if constexpr (std::is_same_v<M, void (C::*)(const MsgArgs&) const>) {
                (static_cast<const C*>(object)->*Load(method))(args);
            } else {
                // Built from a non-const C*, so casting the constness back off is sound.
                (static_cast<C*>(const_cast<void*>(object))->*Load(method))(args);
            }
        }
        static bool SameMethod(const unsigned char* a, const unsigned char* b) { return Load(a) == Load(b); }
        static constexpr Table kTable{&Invoke, &SameMethod};
    };

    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= kMethodBytes, "member pointers of this class are larger than expected");
        std::memcpy(method_, &method, sizeof(M));
    }

    static void ReportMissingTarget(const MsgArgs& args);

    const void* target_;
    const void* object_;  // the target as the class that declares the method
    const Table* ops_;
    alignas(void*) unsigned char method_[kMethodBytes] = {};
};

}  // namespace framework
