#include "game/GameUserData.h"

#include <algorithm>

#include "data/JsonUtils.h"

namespace arena {

void GameUserData::set_CurrentLevelIndex(int32_t value) {
    // compared as written: the clamp only decides what is stored
    if (value == _currentLevelIndex) return;
    _currentLevelIndex = std::max(0, value);
    UserDataChangedEvent.Invoke();
}

std::string GameUserData::ToJson() const {
    return JsonUtils::ToJson(*this);
}

void GameUserData::FromJsonOverwrite(const std::string& text) {
    JsonUtils::FromJsonOverwrite(text, *this);
}

void GameUserData::OnAfterDeserialize() {
    _currentLevelIndex = std::max(0, _currentLevelIndex);
}

}  // namespace arena
