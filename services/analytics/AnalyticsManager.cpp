/*
 * Installs the analytics back-ends as components of its own object and repeats each incoming call
 * on them. Awake fills the list; after that the sends, the pause notice and Init itself all go
 * through ForEachManager, which holds the rules for walking the list. A send made while the list
 * is empty reaches nobody and raises no error.
 */
#include "services/analytics/AnalyticsManager.h"

#include "services/analytics/AppmetricaAnalyticsManager.h"
#include "services/analytics/FacebookAnalyticsManager.h"

namespace arena {

void AnalyticsManager::Awake() {
    _managers.clear();
    AddManager<FacebookAnalyticsManager>();
    AddManager<AppmetricaAnalyticsManager>();
    // Runs as a separate pass, so the whole list exists before the first Init. An Init that throws
    // leaves the back-ends after it uninitialised.
    ForEachManager([](IBaseAnalyticsManager& manager) { manager.Init(); });
}

template <class Call>
void AnalyticsManager::ForEachManager(Call&& call) {
    // by index over the entries present at the start: a call may append to the list
    size_t count = _managers.size();
    // An append can reallocate the vector, which would break iterators but not an index. With two
    // entries and one appended during the first call, the loop still stops after index 1; the new
    // entry takes part from the next fan-out.
    for (size_t i = 0; i < count; ++i) {
        // a back-end component destroyed on its own is skipped rather than called through a
        // dangling pointer
        if (!_managers[i].component) continue;
        call(*_managers[i].manager);
    }
}

void AnalyticsManager::SendEvent(const AnalyticsEvent& analyticsEvent) {
    ForEachManager([&](IBaseAnalyticsManager& manager) { manager.SendEvent(analyticsEvent); });
}

void AnalyticsManager::SendProgressionEvent(
    const AnalyticsProgressionEvent& analyticsProgressionEvent) {
    ForEachManager([&](IBaseAnalyticsManager& manager) {
        manager.SendProgressionEvent(analyticsProgressionEvent);
    });
}

void AnalyticsManager::SendRegistrationCompleted() {
    ForEachManager([](IBaseAnalyticsManager& manager) { manager.SendRegistrationCompleted(); });
}

void AnalyticsManager::SendTutorialCompleted() {
    ForEachManager([](IBaseAnalyticsManager& manager) { manager.SendTutorialCompleted(); });
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    ForEachManager([paused](IBaseAnalyticsManager& manager) { manager.PauseChanged(paused); });
}

// Entries of destroyed back-ends stay in the list and are filtered out here. The result is a
// snapshot of raw pointers, each good only while its component lives.
std::vector<IBaseAnalyticsManager*> AnalyticsManager::managers() const {
    std::vector<IBaseAnalyticsManager*> live;
    for (const Entry& entry : _managers)
        if (entry.component) live.push_back(entry.manager);
    return live;
}

}  // namespace arena
