#pragma once

#include "engine/object/Event.h"

namespace arena {

/// Whether the tutorial was completed, a record with its own storage key ("tutorial"), kept by
/// the data root and saved by the save manager.
class TutorialData {
public:
    /// Raised by every write of IsComplete, changed or not.
    engine::Event<> DataChangedEvent;

    TutorialData() = default;
    TutorialData(const TutorialData&) = delete;
    TutorialData& operator=(const TutorialData&) = delete;

    bool IsComplete() const { return _isComplete; }
    /// Stores the value and raises DataChangedEvent, even when it is unchanged.
    void set_IsComplete(bool value) {
        _isComplete = value;
        DataChangedEvent.Invoke();
    }

    template <class V>
    void Reflect(V& v) {
        v("_isComplete", _isComplete);
    }

private:
    bool _isComplete = false;
};

}  // namespace arena
