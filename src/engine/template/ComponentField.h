#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class CloneMap;
class Component;
class FieldReadContext;

// One serialised member of a registered component type: read from a template's JSON and
// copied when a node tree is instantiated.
class ComponentField {
public:
    explicit ComponentField(std::string name) : name_(std::move(name)) {}
    virtual ~ComponentField() = default;
    ComponentField(const ComponentField&) = delete;
    ComponentField& operator=(const ComponentField&) = delete;

    const std::string& Name() const { return name_; }

    // Sets the member from `value`. A value of the wrong shape is reported through the context
    // and leaves the member as it was; references are resolved later, through the context.
    virtual void Read(Component& target, const nlohmann::json& value, FieldReadContext& context) const = 0;
    // Copies the member from `from` to `to` (same type), pointing references at their copies.
    virtual void Copy(const Component& from, Component& to, const CloneMap& map) const = 0;

private:
    std::string name_;
};

}  // namespace engine
