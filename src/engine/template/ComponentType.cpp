/*
 * Looks up, stores and copies the registered fields of one component class, matching them by name
 * with a linear search.
 */
#include "engine/template/ComponentType.h"

namespace engine {

const ComponentField* ComponentType::FindField(std::string_view name) const {
    for (const auto& field : fields_) {
        if (field->Name() == name) return field.get();
    }
    return nullptr;
}

void ComponentType::SetField(std::unique_ptr<ComponentField> field) {
    if (!field) return;
    for (auto& existing : fields_) {
        if (existing->Name() == field->Name()) {
            // Replaced in its own slot, so registering a, b and then a again keeps the order a, b.
            existing = std::move(field);
            return;
        }
    }
    fields_.push_back(std::move(field));
}

void ComponentType::CopyFields(const Component& from, Component& to, const CloneMap& map) const {
    for (const auto& field : fields_) field->Copy(from, to, map);
}

}  // namespace engine
