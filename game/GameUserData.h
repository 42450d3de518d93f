#pragma once

#include <cstdint>
#include <string>

#include "data/UserData.h"

namespace arena {

/// The game's user profile: the framework's plus the index of the level to play next.
class GameUserData : public UserData {
public:
    /// The 0-based index of the level to play next; 0 for a new user, never negative.
    int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
    /// A value other than the current one stores max(0, value) and raises UserDataChangedEvent
    /// (so -3 over a stored 0 still raises); the current value changes nothing.
    void set_CurrentLevelIndex(int32_t value);

    std::string ToJson() const override;
    void FromJsonOverwrite(const std::string& text) override;

    template <class V>
    void Reflect(V& v) {
        UserData::Reflect(v);
        v("_currentLevelIndex", _currentLevelIndex);
    }
    /// A stored negative index reads as 0, the same rule as the setter.
    void OnAfterDeserialize();

private:
    int32_t _currentLevelIndex = 0;
};

}  // namespace arena
