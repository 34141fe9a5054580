// ComponentRegistry: class name -> factory, so that templates and AddComponent("Image") can make
// components by name. Each library registers its classes from one explicit function that the
// executable (or the start scene) calls at start-up, one line per class:
//
//   void RegisterUiComponents() { engine::ComponentRegistry::Register<engine::Image>("Image"); ... }
//
// (A static library drops object files nothing refers to, and with them any registration made by
// a static initialiser.) Registering a name again with the same class is harmless; with another
// class the later one wins (warning). Component::TypeName() is the registered name: a class has
// that one name everywhere.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <typename T>
    static bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        return Register(name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    static bool Register(std::string_view name, std::type_index type, Factory factory);

    // A new component of that class, or null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Contains(std::string_view name);
    // The name a class was registered under; empty when it was not.
    static std::string_view NameOf(std::type_index type);
    static std::vector<std::string> Names();
};

}  // namespace engine
