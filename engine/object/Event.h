#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A multicast event. Listeners run in subscription order; subscribing or unsubscribing while the
/// event is being raised is safe (a listener removed mid-raise is not called afterwards).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for Unsubscribe.
    int Subscribe(Listener listener) {
        int id = ++nextId_;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void Unsubscribe(int id) {
        for (auto& entry : listeners_)
            if (entry.id == id) entry.id = 0;
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& entry : listeners_) entry.id = 0;
        if (raising_ == 0) Compact();
    }
    bool HasSubscribers() const {
        return std::any_of(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.id != 0; });
    }
    size_t SubscriberCount() const {
        return static_cast<size_t>(
            std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.id != 0; }));
    }
    void Invoke(Args... args) {
        ++raising_;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->raising_ == 0) self->Compact();
            }
        } guard{this};
        // listeners added during this raise wait for the next one
        size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].id == 0) continue;
            Listener copy = listeners_[i].fn;  // the vector may grow while the listener runs
            copy(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.id == 0; }),
                         listeners_.end());
    }
    std::vector<Entry> listeners_;
    int nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
