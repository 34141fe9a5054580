// Object and Ref<T>: everything in the scene (game objects and components) is an Object, and
// everything that points at an Object from outside its owner holds a Ref<T>, a weak handle
// that reads as null once the target is destroyed.
//
//   engine::Ref<engine::GameObject> piece = obj;   // from a raw pointer borrowed this frame
//   if (piece) piece->SetActive(false);            // "if it still exists"
//
// A Ref stays valid while the target is only *marked* for destruction (Destroy takes effect at
// the end of the frame); it reads null from the moment the object is really gone. Calling
// through a Ref that reads null (`->`, `*`) is a programmer error: debug and sanitizer builds
// stop with a message. Callbacks that may outlive their object are made with engine::WeakCall
// (engine/core/WeakCall.h), routines and timed waits are given an owner: no hand-written guards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Check.h"

namespace engine {

namespace detail {
// Shared between an Object and every Ref to it; cleared when the object dies.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : liveness_(std::make_shared<detail::Liveness>()), instanceId_(NextId()) {}
    // A copy is a new object: it gets its own liveness and id (Instantiate copies components).
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { liveness_->alive = false; }

    std::uint64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<detail::Liveness>& Liveness() const { return liveness_; }

private:
    static std::uint64_t NextId() {
        static std::uint64_t next = 1;
        return next++;
    }
    std::shared_ptr<detail::Liveness> liveness_;
    std::uint64_t instanceId_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), liveness_(target ? target->Liveness() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return liveness_ && liveness_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset() {
        ptr_ = nullptr;
        liveness_.reset();
    }

private:
    T* Checked() const {
        T* target = Get();
        if constexpr (kChecksEnabled)
            if (!target)
                detail::CheckFailed(liveness_ ? "a Ref to a destroyed object was dereferenced"
                                              : "a null Ref was dereferenced");
        return target;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::Liveness> liveness_;
};

template <typename T>
Ref(T*) -> Ref<T>;

}  // namespace engine
