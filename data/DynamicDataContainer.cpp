/*
 * Builds the profile through a factory and runs the start-up steps on it. Both start-up entries
 * end in the same first-grant check, which does nothing until one is registered.
 */
#include "data/DynamicDataContainer.h"

#include <stdexcept>

#include "core/TimeUtils.h"

namespace arena {

DynamicDataContainer::DynamicDataContainer() : DynamicDataContainer(&CreateUserData) {}

DynamicDataContainer::DynamicDataContainer(UserDataFactory createUserData)
    : _god(createUserData ? createUserData() : nullptr) {
    // God() dereferences the profile unchecked, so construction fails rather than leaving it null.
    if (!_god)
        throw std::invalid_argument("DynamicDataContainer: the profile factory made no profile");
}

std::unique_ptr<UserData> DynamicDataContainer::CreateUserData() {
    return std::make_unique<UserData>();
}

void DynamicDataContainer::Init() {
    // Set before the check, so a registered check already sees the new login time.
    God().Statistics().set_LastLoginTime(TimeUtils::EpochNow());
    CheckAllFirstInitChests();
}

void DynamicDataContainer::FirstInit() {
    CheckAllFirstInitChests();
}

void DynamicDataContainer::CheckAllFirstInitChests() {
    if (_firstGrantCheck) _firstGrantCheck(*this);
}

}  // namespace arena
