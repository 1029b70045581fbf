/*
 * Keeps component types under two indexes, by name and by C++ type, that point at the same owned
 * entries. Declare fills both together, and the lookups then read one or the other, giving nullptr
 * or an empty name when nothing matches.
 */
#include "engine/template/ComponentRegistry.h"

#include "engine/Log.h"
#include "engine/template/TypeName.h"

namespace engine {

ComponentType& ComponentRegistry::Declare(std::string name, std::type_index type, ComponentType::Factory factory) {
    const auto byName = byName_.find(name);
    const auto byType = byType_.find(type);
    const bool nameFree = byName == byName_.end();
    const bool typeFree = byType == byType_.end();
    // Declaring the same name and type pair again returns the first entry; the new factory is
    // ignored.
    if (!nameFree && !typeFree && byName->second == byType->second) return *byName->second;
    if (nameFree && typeFree) {
        types_.push_back(std::make_unique<ComponentType>(std::move(name), type, factory));
        ComponentType& added = *types_.back();
        // The name was moved from above, so the key comes from the entry.
        byName_.emplace(added.Name(), &added);
        byType_.emplace(type, &added);
        return added;
    }
    if (!nameFree) {
        Log::Error("ComponentRegistry: '" + name + "' is already the name of " + Demangle(byName->second->Type().name()) +
                   ", not registering " + Demangle(type.name()));
    } else {
        Log::Error("ComponentRegistry: " + Demangle(type.name()) + " is already registered as '" +
                   byType->second->Name() + "', not registering it as '" + name + "'");
    }
    // The caller still gets a usable reference, but no lookup finds this entry.
    rejected_.push_back(std::make_unique<ComponentType>(std::move(name), type, factory));
    return *rejected_.back();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    // Matches the exact class: an unregistered subclass does not fall back to its registered base.
    const auto it = byType_.find(std::type_index(typeid(component)));
    return it == byType_.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::TypeNameOf(const Component& component) const {
    const ComponentType* type = TypeOf(component);
    return type ? std::string_view(type->Name()) : std::string_view();
}

}  // namespace engine
