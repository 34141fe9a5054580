// UiEvent: the listener list behind Button.onClick, Toggle.onValueChanged and the like.
//
//   button->onClick.AddListener(engine::WeakCall(this, &MyWindow::Close));
//   button->onClick.RemoveAllListeners();
//
// Listeners accumulate and run in the order they were added. A copy (Instantiate) starts with
// no listeners: they were added by code that knows only the original.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs a snapshot, so a listener may add or remove listeners (or destroy the sender).
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (const auto& entry : snapshot)
            if (entry.fn) entry.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
