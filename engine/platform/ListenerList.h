#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// A list of callbacks whose dispatch tolerates listeners that subscribe or unsubscribe (themselves
/// or others) while it runs, and subscriptions from other threads; listeners run on the
/// dispatching thread, outside the list's lock.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener and returns its id (> 0); one added during a dispatch hears only later ones.
    int Add(Listener listener) {
        std::lock_guard lock(_mutex);
        auto entry = std::make_shared<Entry>();
        entry->id = _nextId++;
        entry->listener = std::move(listener);
        _entries.push_back(entry);
        return entry->id;
    }

    /// Removes the listener with this id (unknown ids are ignored); once this returns the listener
    /// is not called again, not even later in a dispatch that is already running.
    void Remove(int id) {
        std::lock_guard lock(_mutex);
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->active = false;
                _entries.erase(it);
                return;
            }
        }
    }

    /// Calls every listener in the order they were added.
    void Dispatch(Args... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(_mutex);
            if (_entries.empty()) return;
            snapshot = _entries;
        }
        for (const auto& entry : snapshot) {
            if (entry->active) entry->listener(args...);
        }
    }

    bool Empty() const {
        std::lock_guard lock(_mutex);
        return _entries.empty();
    }

private:
    struct Entry {
        int id = 0;
        Listener listener;
        std::atomic<bool> active{true};
    };

    mutable std::mutex _mutex;
    // shared_ptr keeps a listener alive while a dispatch that copied it is still running
    std::vector<std::shared_ptr<Entry>> _entries;
    int _nextId = 1;
};

}  // namespace engine
