/*
 * Shows one resource amount and keeps up to two listeners on the profile: one while enabled, and
 * one that outlives disabling so a hidden counter can return. With HideOnZero, a drop from 5 to 0
 * writes "0", takes the second listener and deactivates the object; a rise to 7 reactivates it,
 * and OnEnable drops that listener and shows "7".
 */
#include "ui/ResourceCounter.h"

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "engine/object/GameObject.h"

namespace arena {

using namespace engine;

namespace {

// the profile of the running registry, or null; also how a stored pointer is checked before it
// is used again (the registry may have gone first at shutdown)
UserData* Profile() {
    DynamicDataContainer* data = FindManager<DynamicDataContainer>();
    return data ? &data->God() : nullptr;
}

}  // namespace

ResourceCounter::~ResourceCounter() {
    StopWatching();
    // The stored pointer is only compared, not followed, until it matches the live profile.
    if (_god && _god == Profile()) _god->UserDataChangedEvent.Unsubscribe(_subscription);
}

void ResourceCounter::OnEnable() {
    StopWatching();
    _god = Profile();
    if (!_god) return;
    _subscription = _god->UserDataChangedEvent.Subscribe([this] { UpdateCount(); });
    UpdateCount();
}

void ResourceCounter::OnDisable() {
    if (_god && _god == Profile()) _god->UserDataChangedEvent.Unsubscribe(_subscription);
    _god = nullptr;
    _subscription = 0;
}

void ResourceCounter::UpdateCount() {
    UserData* god = _god ? _god : Profile();
    if (!god) return;
    const int32_t amount = god->GetResourceAmount(ResourceIdent);
    if (Text* field = Field.get()) field->set_text(std::to_string(amount));
    const bool show = !(HideOnZero && amount == 0);
    // Taken before SetActive, whose disable step clears _god and ends the normal subscription;
    // OnDisable leaves this second listener alone.
    if (!show) WatchWhileHidden();
    gameObject()->SetActive(show);
}

void ResourceCounter::WatchWhileHidden() {
    // Repeated updates at 0 keep the one listener already held.
    if (_watched) return;
    _watched = Profile();
    if (!_watched) return;
    _watch = _watched->UserDataChangedEvent.Subscribe([this] {
        if (_watched && _watched->GetResourceAmount(ResourceIdent) != 0)
            gameObject()->SetActive(true);
    });
}

void ResourceCounter::StopWatching() {
    if (_watched && _watched == Profile()) _watched->UserDataChangedEvent.Unsubscribe(_watch);
    _watched = nullptr;
    _watch = 0;
}

}  // namespace arena
