// Services: the engine state that belongs to one runtime (the bundles in memory, the built-in
// resources cache, the enabled event systems, the audio backend, the preferences). Each module
// keeps its state in a struct of its own and reaches it with RuntimeState<T>(): the current
// runtime's instance, made on first use and destroyed with the runtime, newest first. So a fresh
// runtime (a test host) starts from a clean world. Without a runtime (tools, fuzzers) one
// process-wide instance serves.
//
//   struct CacheState { std::map<std::string, std::shared_ptr<Asset>> cache; };
//   auto& cache = engine::RuntimeState<CacheState>().cache;
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    template <typename T>
    T& Get() {
        for (const Slot& slot : slots_)
            if (slot.type == typeid(T)) return *static_cast<T*>(slot.value.get());
        std::shared_ptr<T> value(new T());  // a class may keep its constructor for its friend Services
        T& ref = *value;
        slots_.push_back({typeid(T), std::move(value)});
        return ref;
    }

    // The one process-wide instance for code that runs outside any runtime (tools, fuzzers).
    template <typename T>
    static T& OutsideAnyRuntime() {
        static T instance;
        return instance;
    }

    // The state of that type when it has been made, else null.
    template <typename T>
    T* Find() {
        for (const Slot& slot : slots_)
            if (slot.type == typeid(T)) return static_cast<T*>(slot.value.get());
        return nullptr;
    }

    // Destroys every state, newest first (a state made later may use an earlier one).
    void Clear() {
        while (!slots_.empty()) {
            std::shared_ptr<void> last = std::move(slots_.back().value);
            slots_.pop_back();
            last.reset();
        }
    }

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    std::vector<Slot> slots_;
};

// The services of the current runtime; null when there is none.
Services* CurrentServices();

template <typename T>
T& RuntimeState() {
    if (Services* services = CurrentServices()) return services->Get<T>();
    return Services::OutsideAnyRuntime<T>();
}

}  // namespace engine
