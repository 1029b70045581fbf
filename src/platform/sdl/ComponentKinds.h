#pragma once

#include <array>
#include <cstddef>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace platform {

// Remembers what each dynamic type of component was found to be, so a walk over thousands of
// components pays for one chain of dynamic_casts per type instead of one per component. Types are
// told apart by the address of their type_info: a type seen under two addresses (two shared
// objects) merely takes two places. Past `kPlaces` types it keeps classifying without
// remembering, which gives the same answers.
template <class Kind, size_t kPlaces = 24>
class ComponentKinds {
public:
    // `classify(component)` tells the kind of a type not seen yet; it must depend on the type alone.
    template <class Classify>
    Kind Of(const engine::Component& component, Classify&& classify) {
        const std::type_info* type = &typeid(component);
        for (size_t i = 0; i < count_; ++i) {
            if (types_[i] == type) return kinds_[i];
        }
        const Kind kind = classify(component);
        if (count_ < kPlaces) {
            types_[count_] = type;
            kinds_[count_] = kind;
            ++count_;
        }
        return kind;
    }

private:
    std::array<const std::type_info*, kPlaces> types_{};
    std::array<Kind, kPlaces> kinds_{};
    size_t count_ = 0;
};

// `component` as a T, once its kind says it is one: a plain cast for exactly a T, the checked one
// for a subclass.
template <class T, class C>
T* KnownAs(C& component) {
    if (&typeid(component) == &typeid(T)) return static_cast<T*>(&component);
    return dynamic_cast<T*>(&component);
}

// A walk over thousands of nodes in a frame waits on memory node after node: the ones a few
// siblings ahead are asked for early, a node first, its component list a step later and its first
// component a step after that, so each is in the cache when the walk gets there. Always inlined:
// GCC takes a function that only prefetches for one without effect and drops the call.
[[gnu::always_inline]] inline void PrefetchSiblingsAhead(const engine::Node& parent, size_t index) {
    constexpr size_t kLine = 64;
    if (const engine::Node* far = parent.Child(index + 8)) {
        const char* bytes = reinterpret_cast<const char*>(far);
        for (size_t at = 0; at < sizeof(engine::Node); at += kLine) __builtin_prefetch(bytes + at);
    }
    if (const engine::Node* nearer = parent.Child(index + 4); nearer && !nearer->Components().empty()) {
        __builtin_prefetch(nearer->Components().data());
    }
    if (const engine::Node* next = parent.Child(index + 2); next && !next->Components().empty()) {
        const char* first = reinterpret_cast<const char*>(next->Components().front().get());
        __builtin_prefetch(first);
        __builtin_prefetch(first + kLine);
    }
}

}  // namespace platform
