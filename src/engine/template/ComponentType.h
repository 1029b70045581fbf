#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/template/ComponentField.h"

namespace engine {

class CloneMap;

// A registered component class: its name in templates, how to make one, and its serialised
// fields in registration order.
class ComponentType {
public:
    using Factory = std::unique_ptr<Component> (*)();

    ComponentType(std::string name, std::type_index type, Factory factory)
        : name_(std::move(name)), type_(type), factory_(factory) {}
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    std::unique_ptr<Component> Create() const { return factory_(); }

    size_t FieldCount() const { return fields_.size(); }
    const ComponentField& FieldAt(size_t index) const { return *fields_[index]; }
    const ComponentField* FindField(std::string_view name) const;
    // Adds a field, or replaces the one of the same name (registration may run again).
    void SetField(std::unique_ptr<ComponentField> field);

    // Copies every registered field from `from` to `to`, both of this type.
    void CopyFields(const Component& from, Component& to, const CloneMap& map) const;

private:
    std::string name_;
    std::type_index type_;
    Factory factory_;
    std::vector<std::unique_ptr<ComponentField>> fields_;
};

}  // namespace engine
