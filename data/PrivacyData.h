#pragma once

#include "data/PrivacyStatus.h"
#include "engine/object/Event.h"

namespace arena {

/// The user's privacy answer, a record with its own storage key ("privacy") that nothing loads
/// or saves yet.
class PrivacyData {
public:
    /// Raised after Status changed.
    engine::Event<> OnChanged;

    PrivacyData() = default;
    PrivacyData(const PrivacyData&) = delete;
    PrivacyData& operator=(const PrivacyData&) = delete;

    PrivacyStatus Status() const { return _status; }
    /// Stores a different value and raises OnChanged; the current value changes nothing.
    void set_Status(PrivacyStatus value) {
        if (value == _status) return;
        _status = value;
        OnChanged.Invoke();
    }

    template <class V>
    void Reflect(V& v) {
        v("_status", _status);
    }

private:
    PrivacyStatus _status = PrivacyStatus::NotChecked;
};

}  // namespace arena
