/*
 * Moves values from template JSON into component members, and from one component to its clone.
 * Read checks the JSON before it touches the member, so a mismatch is reported through the context
 * and the old value stays. Plain values and enums are stored at once; references are set to null
 * and filled in later by a deferred callback that resolves the path. Copy assigns plain values
 * directly but passes references through the CloneMap.
 */
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/template/CloneMap.h"
#include "engine/template/ComponentField.h"
#include "engine/template/FieldJson.h"
#include "engine/template/FieldReadContext.h"

// The field kinds behind ComponentTypeBuilder. Each is bound to the registered component type T
// and reaches its member through a pointer to member.
namespace engine::fields {

template <class V>
concept PlainValue = std::same_as<V, int> || std::same_as<V, float> || std::same_as<V, double> ||
                     std::same_as<V, bool> || std::same_as<V, std::string> || std::same_as<V, Vec2> ||
                     std::same_as<V, Vec3> || std::same_as<V, Quat> || std::same_as<V, Color>;

// std::derived_from also holds for Component itself, so a plain Component* member counts as a
// reference too.
template <class V>
concept ComponentPointer = std::is_pointer_v<V> && std::derived_from<std::remove_pointer_t<V>, Component>;

// A reference to another object of the tree: a node, or a component found on a node.
template <class V>
concept Reference = std::same_as<V, Node*> || ComponentPointer<V>;

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class V>
struct ReferenceTraits;

template <>
struct ReferenceTraits<Node*> {
    static Node* On(Node& node) { return &node; }
    static Node* Remap(Node* value, const CloneMap& map) { return map.MapNode(value); }
    // Never shown: On returns the address of an existing node, so the missing case in
    // ResolveReference cannot arise here.
    static constexpr std::string_view kMissing = "";
};

template <ComponentPointer V>
struct ReferenceTraits<V> {
    using Target = std::remove_pointer_t<V>;
    static V On(Node& node) { return node.GetComponent<Target>(); }
    // Null stays null without a lookup. The map works on Component pointers, so the result is cast
    // back with a check and becomes null if it is not of the field's type.
    static V Remap(V value, const CloneMap& map) {
        if (!value) return nullptr;
        return dynamic_cast<V>(map.MapComponent(static_cast<Component*>(value)));
    }
    // Ends inside an open quote; ResolveReference adds the path and the closing quote.
    static constexpr std::string_view kMissing = "no component of the field's type on the node at '";
};

// Reads plain values with field_json.
template <class V>
struct ValueParser {
    bool Parse(const nlohmann::json& value, V& out) const { return field_json::Read(value, out); }
    std::string Expected() const { return std::string(field_json::Expected<V>()); }
};

// Reads enums by name.
template <class E>
class EnumParser {
public:
    explicit EnumParser(std::vector<std::pair<std::string, E>> names) : names_(std::move(names)) {}

    // Names must match exactly, including case. With duplicate names the first entry wins, and on
    // failure out is left untouched.
    bool Parse(const nlohmann::json& value, E& out) const {
        const std::string* text = field_json::AsString(value);
        if (!text) return false;
        for (const auto& [name, e] : names_) {
            if (name == *text) {
                out = e;
                return true;
            }
        }
        return false;
    }
    // For the names A and B this gives: one of "A", "B".
    std::string Expected() const {
        std::string text = "one of";
        for (size_t i = 0; i < names_.size(); ++i) text += (i ? ", \"" : " \"") + names_[i].first + '"';
        return text;
    }

private:
    std::vector<std::pair<std::string, E>> names_;
};

template <class T, class V>
class MemberField : public ComponentField {
public:
    MemberField(std::string name, V T::*member) : ComponentField(std::move(name)), member_(member) {}

protected:
    // The cast is unchecked: the component passed in must really be a T, or the access is
    // undefined behaviour.
    V& Member(Component& c) const { return static_cast<T&>(c).*member_; }
    const V& Member(const Component& c) const { return static_cast<const T&>(c).*member_; }

private:
    V T::*member_;
};

// A plain value or an enum.
template <class T, class V, class Parser>
class ValueField final : public MemberField<T, V> {
public:
    ValueField(std::string name, V T::*member, Parser parser)
        : MemberField<T, V>(std::move(name), member), parser_(std::move(parser)) {}

    void Read(Component& target, const nlohmann::json& value, FieldReadContext& context) const override {
        // Parsed into a local first, so a value that fails halfway cannot leave the member partly
        // changed.
        V parsed{};
        if (!parser_.Parse(value, parsed)) {
            context.Report(LogLevel::Error, target, this->Name(),
                           "expected " + parser_.Expected() + ", got " + field_json::TypeName(value));
            return;
        }
        this->Member(target) = std::move(parsed);
    }
    void Copy(const Component& from, Component& to, const CloneMap&) const override {
        this->Member(to) = this->Member(from);
    }

private:
    Parser parser_;
};

// A list of plain values or enums; one bad element rejects the whole list.
template <class T, class E, class Parser>
class ValueListField final : public MemberField<T, std::vector<E>> {
public:
    ValueListField(std::string name, std::vector<E> T::*member, Parser parser)
        : MemberField<T, std::vector<E>>(std::move(name), member), parser_(std::move(parser)) {}

    void Read(Component& target, const nlohmann::json& value, FieldReadContext& context) const override {
        if (!field_json::IsArray(value)) {
            context.Report(LogLevel::Error, target, this->Name(), "expected a list, got " + field_json::TypeName(value));
            return;
        }
        // Built aside and moved in only after the last element has parsed, so an error at any
        // index keeps the member's previous list.
        std::vector<E> parsed;
        parsed.reserve(field_json::ArraySize(value));
        for (size_t i = 0; i < field_json::ArraySize(value); ++i) {
            E element{};
            const nlohmann::json& item = field_json::ArrayAt(value, i);
            if (!parser_.Parse(item, element)) {
                context.Report(LogLevel::Error, target, this->Name(),
                               "element " + std::to_string(i) + ": expected " + parser_.Expected() + ", got " +
                                   field_json::TypeName(item));
                return;
            }
            parsed.push_back(std::move(element));
        }
        this->Member(target) = std::move(parsed);
    }
    void Copy(const Component& from, Component& to, const CloneMap&) const override {
        this->Member(to) = this->Member(from);
    }

private:
    Parser parser_;
};

// Resolves one reference path from the owner's node; nullptr (with a warning) when nothing fits.
template <Reference V>
V ResolveReference(FieldReadContext& context, const Component& owner, std::string_view field, const std::string& path) {
    Node* node = context.ResolvePath(owner, field, path);
    if (!node) return nullptr;
    V found = ReferenceTraits<V>::On(*node);
    if (!found) context.Report(LogLevel::Warning, owner, field, std::string(ReferenceTraits<V>::kMissing) + path + "', left null");
    return found;
}

// Null is accepted as an explicit empty reference. Callers rely on this check: afterwards a value
// without a string can only be null.
inline bool IsReferenceJson(const nlohmann::json& value) {
    return field_json::IsNull(value) || field_json::AsString(value) != nullptr;
}

inline std::string ExpectedReference(const nlohmann::json& value) {
    return "expected a relative path or null, got " + field_json::TypeName(value);
}

// A node or component reference, written as a path relative to the owner's node.
template <class T, Reference V>
class ReferenceField final : public MemberField<T, V> {
public:
    using MemberField<T, V>::MemberField;

    void Read(Component& target, const nlohmann::json& value, FieldReadContext& context) const override {
        if (!IsReferenceJson(value)) {
            context.Report(LogLevel::Error, target, this->Name(), ExpectedReference(value));
            return;
        }
        // Cleared before the path is looked at, so a JSON null overrides an earlier value and a
        // path reads as null until its callback runs.
        this->Member(target) = nullptr;
        const std::string* path = field_json::AsString(value);
        if (!path) return;
        // The lookup waits because the path may name a node that is not built yet. The string is
        // copied, so the JSON need not outlive this call, but the field and the target component
        // are held by raw pointer and must still exist when the callback runs.
        context.Defer([this, owner = &target, path = *path](FieldReadContext& ctx) {
            this->Member(*owner) = ResolveReference<V>(ctx, *owner, this->Name(), path);
        });
    }
    void Copy(const Component& from, Component& to, const CloneMap& map) const override {
        this->Member(to) = ReferenceTraits<V>::Remap(this->Member(from), map);
    }
};

// A list of references; null entries stay null.
template <class T, Reference V>
class ReferenceListField final : public MemberField<T, std::vector<V>> {
public:
    using MemberField<T, std::vector<V>>::MemberField;

    void Read(Component& target, const nlohmann::json& value, FieldReadContext& context) const override {
        const size_t count = field_json::ArraySize(value);
        bool valid = field_json::IsArray(value);
        // Stops at the first bad entry. An empty list passes and clears the member.
        for (size_t i = 0; valid && i < count; ++i) valid = IsReferenceJson(field_json::ArrayAt(value, i));
        if (!valid) {
            context.Report(LogLevel::Error, target, this->Name(),
                           "expected a list of relative paths or nulls, got " + field_json::TypeName(value));
            return;
        }
        // All slots exist before any callback runs, so positions match the JSON: a path, a null
        // and a path give three slots, of which 0 and 2 are filled later.
        this->Member(target).assign(count, nullptr);
        for (size_t i = 0; i < count; ++i) {
            const std::string* path = field_json::AsString(field_json::ArrayAt(value, i));
            if (!path) continue;
            context.Defer([this, owner = &target, i, path = *path](FieldReadContext& ctx) {
                auto& list = this->Member(*owner);
                // The slot is found again by index, since a pointer to the element would dangle if
                // the vector had reallocated. The bounds check covers a list that has become
                // shorter since Read.
                if (i < list.size()) list[i] = ResolveReference<V>(ctx, *owner, this->Name(), path);
            });
        }
    }
    // Size and null positions carry over. The two components must be distinct: clearing the target
    // would otherwise empty the source before it is read.
    void Copy(const Component& from, Component& to, const CloneMap& map) const override {
        const auto& source = this->Member(from);
        auto& target = this->Member(to);
        target.clear();
        target.reserve(source.size());
        for (V v : source) target.push_back(ReferenceTraits<V>::Remap(v, map));
    }
};

}  // namespace engine::fields
