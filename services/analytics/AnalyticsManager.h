#pragma once

#include <type_traits>
#include <vector>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "services/analytics/IBaseAnalyticsManager.h"

namespace arena {

/// The one exit of every analytics event: passes each call, unchanged and with the one event
/// object, to the installed back-ends in list order (app events, then metrics). Nothing is
/// caught: a back-end's error ends the fan-out and reaches the sender.
class AnalyticsManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "AnalyticsManager"; }

    void SendEvent(const AnalyticsEvent& analyticsEvent);
    void SendProgressionEvent(const AnalyticsProgressionEvent& analyticsProgressionEvent);
    /// Sent once by the save manager when it has just created a fresh profile.
    void SendRegistrationCompleted();
    void SendTutorialCompleted();

    /// Adds a new back-end component to this manager's object and appends it to the list.
    template <class T>
    T* AddManager() {
        static_assert(
            std::is_base_of_v<engine::Component, T> && std::is_base_of_v<IBaseAnalyticsManager, T>,
            "an analytics back-end is a component implementing IBaseAnalyticsManager");
        T* manager = gameObject()->template AddComponent<T>();
        _managers.push_back({engine::Handle<engine::Component>(manager), manager});
        return manager;
    }

    /// Fans the application's pause (true) and resume (false) out as PauseChanged.
    void OnApplicationPause(bool paused) override;

    /// The installed back-ends in call order.
    std::vector<IBaseAnalyticsManager*> managers() const;

protected:
    /// Builds the back-end list and calls Init on each entry in list order.
    void Awake() override;

private:
    struct Entry {
        engine::Handle<engine::Component> component;  // reads as none once the back-end was destroyed
        IBaseAnalyticsManager* manager;
    };

    template <class Call>
    void ForEachManager(Call&& call);

    std::vector<Entry> _managers;
};

}  // namespace arena
