#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/template/ComponentType.h"
#include "engine/template/ComponentTypeBuilder.h"

namespace engine {

// Every component class that templates name or that Instantiate copies registers here once:
//   ComponentRegistry::Instance().Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
// Registering again (after a singleton reset, or twice) updates the same entry.
class ComponentRegistry : public Singleton<ComponentRegistry> {
public:
    template <class T>
        requires std::derived_from<T, Component> && std::default_initializable<T>
    ComponentTypeBuilder<T> Register(std::string name) {
        return ComponentTypeBuilder<T>(Declare(std::move(name), typeid(T), &Make<T>));
    }

    const ComponentType* Find(std::string_view name) const;
    // The registered type of a component's exact class; nullptr when it was never registered.
    const ComponentType* TypeOf(const Component& component) const;
    // Its registered name, or empty.
    std::string_view TypeNameOf(const Component& component) const;

private:
    template <class T>
    static std::unique_ptr<Component> Make() {
        return std::make_unique<T>();
    }

    ComponentType& Declare(std::string name, std::type_index type, ComponentType::Factory factory);

    std::vector<std::unique_ptr<ComponentType>> types_;
    // Conflicting registrations get a throwaway entry so the caller's chain still compiles and runs.
    std::vector<std::unique_ptr<ComponentType>> rejected_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine
