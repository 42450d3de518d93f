/*
 * Each setter stores its value before raising DataChangedEvent, so listeners read the new
 * statistic.
 */
#include "data/UserStatisticData.h"

namespace arena {

void UserStatisticData::set_LastLoginTime(uint32_t value) {
    _lastLoginTime = value;
    // Zero means unregistered: logins at 500 and 900 leave registration at 500.
    if (_registrationTime == 0) _registrationTime = value;
    DataChangedEvent.Invoke();
}

void UserStatisticData::set_GamesStarted(int32_t value) {
    if (value == _gamesStarted) return;
    _gamesStarted = value;
    DataChangedEvent.Invoke();
}

void UserStatisticData::set_GamesFinished(int32_t value) {
    if (value == _gamesFinished) return;
    _gamesFinished = value;
    DataChangedEvent.Invoke();
}

}  // namespace arena
