// Component and Behaviour: what a GameObject is made of.
//
// A Component is data attached to one GameObject (Image, Text, Collider...). A Behaviour is a
// component that the frame calls: Awake when it is added to an object that is active in the
// hierarchy (else at the object's first activation), OnEnable/OnDisable, Start before its
// first Update, Update every frame, FixedUpdate every fixed step, OnDestroy. Only enabled
// behaviours on objects active in the hierarchy tick. A behaviour hosts routines
// (StartRoutine) that end with it, or with the owner they were started for.
//
// Instantiate copies components with Clone(); references a clone holds into the copied
// subtree are re-pointed by RemapRefs(). Components read template properties in
// ReadProperty (see engine/template/README.md).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
class CloneMap;
class AssetResolver;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    // The name the class was registered under ("Image", "UIMainController"); empty when it was not.
    std::string_view TypeName() const;

    // Instantiate: a copy of this component for another object, or null if it cannot be copied
    // (it is then left out of the clone with a warning).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a whole subtree was cloned: re-point Refs that pointed into the original subtree.
    virtual void RemapRefs(const CloneMap&) {}

    // Templates: one property of this component. Return false for an unknown key or a bad value
    // (the loader logs it and goes on).
    virtual bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets);

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; the routine ends with this behaviour.
    RoutineHandle StartRoutine(Routine routine);
    // The same for a routine that this behaviour runs on behalf of `owner` (the driver running a
    // window's step): it also ends, never resumed again, once `owner` reads null. An owner that
    // is already gone starts nothing.
    RoutineHandle StartRoutine(Routine routine, Ref<Object> owner);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Runtime;
    friend class GameObject;
    friend class Lifecycle;
    bool enabled_ = true;
    // lifecycle bookkeeping, owned by the runtime
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool hostsRoutines_ = false;
};

// Helper for copyable components: `class Image : public ClonableComponent<Image, Component>`.
template <typename Derived, typename Base = Component>
class ClonableComponent : public Base {
public:
    using Base::Base;  // a base that takes settings (an axis, a kind) keeps its constructors
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Maps objects of an original subtree to their copies during Instantiate.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    // The copy of `original`, or `original` itself when it lies outside the cloned subtree.
    virtual Object* Map(Object* original) const = 0;

    template <typename T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (!target) return ref;
        return Ref<T>(dynamic_cast<T*>(Map(target)));
    }
};

}  // namespace engine
