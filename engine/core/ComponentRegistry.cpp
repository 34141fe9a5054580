/*
 * Maps names to factories and class types back to names, with one mutex over both maps. Register
 * fills them, Create and Contains look up by name, and NameOf goes from type to name for
 * Component::TypeName.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find() take a string_view without building a string; the ordered map also
    // makes Names() come out sorted.
    std::map<std::string, std::pair<std::type_index, ComponentRegistry::Factory>, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};

// Built on first use, so registrations from static initialisers of any file are safe.
Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

bool ComponentRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        if (it->second.first == type) return true;
        Log::Warning("ComponentRegistry: ", name, " registered again with another class; the later one wins");
        it->second = {type, std::move(factory)};
    } else {
        r.byName.emplace(std::string(name), std::make_pair(type, std::move(factory)));
    }
    // emplace leaves an existing entry alone: a class registered as "A" and then as "B" can be
    // created under both names, but NameOf gives "A".
    r.byType.emplace(type, std::string(name));  // the first name stays the TypeName
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Factory factory;
    {
        Registry& r = State();
        std::lock_guard lock(r.mutex);
        auto it = r.byName.find(name);
        if (it == r.byName.end()) return nullptr;
        // Copied out so that the factory runs after the lock is released: a constructor that asks
        // the registry for something would otherwise lock the same non-recursive mutex twice.
        factory = it->second.second;
    }
    // An empty factory gives null, just like an unknown name.
    return factory ? factory() : nullptr;
}

bool ComponentRegistry::Contains(std::string_view name) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    return r.byName.find(name) != r.byName.end();
}

std::string_view ComponentRegistry::NameOf(std::type_index type) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    // Entries are never removed, so the view stays valid.
    return it == r.byType.end() ? std::string_view{} : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, entry] : r.byName) out.push_back(name);
    return out;
}

}  // namespace engine
