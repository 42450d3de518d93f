#pragma once

#include <cstdint>

#include "engine/object/Event.h"

namespace arena {

/// The profile's statistics: registration and latest start (epoch seconds) and game counters.
class UserStatisticData {
public:
    /// Raised by the setters below.
    engine::Event<> DataChangedEvent;

    UserStatisticData() = default;
    UserStatisticData(const UserStatisticData&) = delete;
    UserStatisticData& operator=(const UserStatisticData&) = delete;

    uint32_t LastLoginTime() const { return _lastLoginTime; }
    /// Stores the value, fixes the registration time to it when that is still 0, and raises
    /// DataChangedEvent always, even when the value is unchanged.
    void set_LastLoginTime(uint32_t value);

    int32_t GamesStarted() const { return _gamesStarted; }
    /// A different value is stored and raises DataChangedEvent; the current one changes nothing.
    void set_GamesStarted(int32_t value);

    int32_t GamesFinished() const { return _gamesFinished; }
    /// A different value is stored and raises DataChangedEvent; the current one changes nothing.
    void set_GamesFinished(int32_t value);

    template <class V>
    void Reflect(V& v) {
        v("_registrationTime", _registrationTime);
        v("_lastLoginTime", _lastLoginTime);
        v("_gamesStarted", _gamesStarted);
        v("_gamesFinished", _gamesFinished);
    }

private:
    uint32_t _registrationTime = 0;
    uint32_t _lastLoginTime = 0;
    int32_t _gamesStarted = 0;
    int32_t _gamesFinished = 0;
};

}  // namespace arena
