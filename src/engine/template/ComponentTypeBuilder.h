/*
 * Turns pointers to members into field objects and hands them to a ComponentType through SetField.
 * The field class is picked at compile time from the member's type: Field sends plain values,
 * references and vectors of either through MakeField, while Enum also takes the table of names its
 * parser needs. Each call stores its field at once and returns the builder, so there is no closing
 * step. Repeating a name replaces the earlier field, since SetField matches by name.
 */
#pragma once

#include <concepts>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/template/ComponentType.h"
#include "engine/template/TypedFields.h"

namespace engine {

// Declares the serialised fields of component type T, chained after
// ComponentRegistry::Register<T>(name). Members may belong to a base class of T.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    // int, float, double, bool, std::string, Vec2, Vec3, Quat, Color, Node*, a pointer to a
    // component type, or a std::vector of any of these.
    template <class C, class V>
        requires std::derived_from<T, C>
    ComponentTypeBuilder& Field(std::string name, V C::*member) {
        // A pointer to a member of a base class converts implicitly to a pointer to a member of T,
        // so the field classes deal with T alone even when C is its base.
        V T::*own = member;
        type_->SetField(MakeField<V>(std::move(name), own));
        return *this;
    }

    // An enum (or a std::vector of one) written by name in templates.
    template <class C, class E>
        requires std::derived_from<T, C> && std::is_enum_v<E>
    ComponentTypeBuilder& Enum(std::string name, E C::*member,
                               std::type_identity_t<std::initializer_list<std::pair<std::string_view, E>>> names) {
        E T::*own = member;
        type_->SetField(std::make_unique<fields::ValueField<T, E, fields::EnumParser<E>>>(std::move(name), own,
                                                                                         fields::EnumParser<E>(Names<E>(names))));
        return *this;
    }
    // The same with the names kept in a table of their own, for an enum whose names the game
    // also reads and writes elsewhere.
    template <class C, class E>
        requires std::derived_from<T, C> && std::is_enum_v<E>
    ComponentTypeBuilder& Enum(std::string name, E C::*member, std::span<const std::pair<std::string_view, E>> names) {
        E T::*own = member;
        type_->SetField(std::make_unique<fields::ValueField<T, E, fields::EnumParser<E>>>(std::move(name), own,
                                                                                         fields::EnumParser<E>(Names<E>(names))));
        return *this;
    }
    // Takes a vector of enums. E is deduced from the member alone, because type_identity_t keeps
    // the braced list out of deduction.
    template <class C, class E>
        requires std::derived_from<T, C> && std::is_enum_v<E>
    ComponentTypeBuilder& Enum(std::string name, std::vector<E> C::*member,
                               std::type_identity_t<std::initializer_list<std::pair<std::string_view, E>>> names) {
        std::vector<E> T::*own = member;
        type_->SetField(std::make_unique<fields::ValueListField<T, E, fields::EnumParser<E>>>(
            std::move(name), own, fields::EnumParser<E>(Names<E>(names))));
        return *this;
    }

    const ComponentType& Type() const { return *type_; }

private:
    // False for every V yet dependent on it, so the static_assert fires only when its branch is
    // instantiated and not for supported types.
    template <class V>
    static constexpr bool kUnsupported = sizeof(V) == 0;

    template <class V>
    static std::unique_ptr<ComponentField> MakeField(std::string name, V T::*member) {
        if constexpr (fields::PlainValue<V>) {
            return std::make_unique<fields::ValueField<T, V, fields::ValueParser<V>>>(std::move(name), member,
                                                                                     fields::ValueParser<V>());
        } else if constexpr (fields::Reference<V>) {
            return std::make_unique<fields::ReferenceField<T, V>>(std::move(name), member);
        } else if constexpr (fields::IsVector<V>::value) {
            using E = typename V::value_type;
            // Only one level of vector is unwrapped: the element itself has to be a plain value or
            // a reference.
            if constexpr (fields::PlainValue<E>) {
                return std::make_unique<fields::ValueListField<T, E, fields::ValueParser<E>>>(std::move(name), member,
                                                                                             fields::ValueParser<E>());
            } else if constexpr (fields::Reference<E>) {
                return std::make_unique<fields::ReferenceListField<T, E>>(std::move(name), member);
            } else {
                static_assert(kUnsupported<V>, "unsupported list element type (enums go through Enum())");
            }
        } else {
            static_assert(kUnsupported<V>, "unsupported field type (enums go through Enum())");
        }
    }

    // Copies the names into owned strings, so the parser does not depend on the caller's list or
    // on the text behind its string_views. It needs only size() and iteration, which lets the
    // initializer_list and the span overloads share it.
    template <class E, class NameList>
    static std::vector<std::pair<std::string, E>> Names(const NameList& names) {
        std::vector<std::pair<std::string, E>> out;
        out.reserve(names.size());
        for (const auto& [name, value] : names) out.emplace_back(std::string(name), value);
        return out;
    }

    // Not owned: the ComponentType must outlive the builder.
    ComponentType* type_;
};

}  // namespace engine
