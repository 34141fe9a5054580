/*
 * Ties components to their object, the type registry and the runtime's routines. Switching a
 * behaviour on or off goes through Lifecycle, while the routine calls are forwarded to the current
 * runtime.
 */
#include "engine/core/Component.h"

#include <typeindex>

#include "engine/core/Check.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const {
    Check(gameObject_ != nullptr, "transform() of a component that is on no object");
    return gameObject_->transform();
}

std::string_view Component::TypeName() const {
    // typeid of a polymorphic object gives its most derived class, so one implementation serves
    // every component.
    return ComponentRegistry::NameOf(std::type_index(typeid(*this)));
}

bool Component::ReadProperty(std::string_view, const nlohmann::json&, AssetResolver&) {
    return false;
}

Behaviour::~Behaviour() {
    // StopAll gets only the Behaviour part here: the derived class's members are already
    // destroyed.
    if (hostsRoutines_)
        if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside a scene only the flag changes, and no refresh follows.
    if (gameObject() && Lifecycle::InScene(*gameObject()))
        Lifecycle::Refresh(*this, Lifecycle::Live(*gameObject()));
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return StartRoutine(std::move(routine), Ref<Object>(this));
}

RoutineHandle Behaviour::StartRoutine(Routine routine, Ref<Object> owner) {
    if (!owner) return {};  // the routine is for something already gone: it never runs
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error("StartRoutine needs a runtime");
        return {};
    }
    if (!gameObject() || !Lifecycle::Live(*gameObject())) {
        Log::Error("Coroutine couldn't be started because the game object '",
                   gameObject() ? gameObject()->Path() : std::string("?"), "' is inactive");
        return {};
    }
    // Set before Start, which runs the routine up to its first wait: that code may destroy this
    // behaviour, and the destructor must then see the flag.
    hostsRoutines_ = true;
    return rt->routines().Start(*this, std::move(routine), std::move(owner));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (Runtime* rt = Runtime::Current()) rt->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(*this);
}

}  // namespace engine
