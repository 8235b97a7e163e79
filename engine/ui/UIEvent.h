#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks a UI control raises (a button's click, a toggle's new value). Listeners run
// in the order they were added. A listener added while the event is raised waits for the next
// time; one removed meanwhile is not called any more. An exception from a listener ends the
// raising and reaches the caller (the event system logs it).
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Names one added listener, for RemoveListener.
    using ListenerId = std::uint64_t;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    // An empty listener is ignored and gets id 0.
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->listener = std::move(listener);
        entries_.push_back(std::move(entry));
        return lastId_;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& entry : entries_) entry->removed = true;
        entries_.clear();
    }
    std::size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->listener(args...);
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace Engine
