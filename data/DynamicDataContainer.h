#pragma once

#include <functional>
#include <memory>

#include "core/IBaseManager.h"
#include "data/ChestsDataContainer.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/object/Event.h"

namespace arena {

/// Root of the user's run-time and saved data: the chest counters and the profile, both owned
/// for the whole run. Made by the registry's start-up list; the save manager fills both from the
/// store, then calls FirstInit (no stored profile only) and Init.
class DynamicDataContainer : public IBaseManager {
public:
    /// Makes the profile a subclass needs; called once, while the root is being constructed.
    using UserDataFactory = std::unique_ptr<UserData> (*)();
    /// The first-grant check: opens for the profile every first-grant chest never opened. It
    /// belongs to the chests manager, which registers it here when it is created, so this
    /// folder never calls into the rewards code.
    using FirstGrantCheck = std::function<void(DynamicDataContainer& data)>;

    /// The chest counters; created before the profile.
    ChestsDataContainer Chests;
    /// Whether the tutorial was completed. The save manager loads it after the profile: a first
    /// start begins it incomplete, a user known from before without a stored record (one who
    /// played before the tutorial existed, or whose record was unreadable) counts as done.
    TutorialData Tutorial;
    /// Raised by the save manager on a first start (no stored profile), after FirstInit: a new
    /// user. The start-up list connects the registration report to it before the save manager
    /// loads, so this folder never calls into the analytics code.
    engine::Event<> OnRegistered;

    /// An empty chest state and an empty UserData profile.
    DynamicDataContainer();
    ~DynamicDataContainer() override = default;
    DynamicDataContainer(const DynamicDataContainer&) = delete;
    DynamicDataContainer& operator=(const DynamicDataContainer&) = delete;

    /// The profile; never replaced, so subscriptions to its events last for the run.
    UserData& God() { return *_god; }
    const UserData& God() const { return *_god; }

    /// Every start, after loading: sets the last login time to now, then the first-grant check.
    virtual void Init();
    /// A fresh profile (nothing stored): the first-grant check.
    virtual void FirstInit();

    /// A new, empty UserData.
    static std::unique_ptr<UserData> CreateUserData();

    /// Sets the check Init and FirstInit run (replacing an earlier one); empty removes it.
    void SetFirstGrantCheck(FirstGrantCheck check) { _firstGrantCheck = std::move(check); }
    bool HasFirstGrantCheck() const { return static_cast<bool>(_firstGrantCheck); }

protected:
    /// For subclasses with their own profile type: Chests is constructed first, then
    /// `createUserData` makes the profile, so it has its final type from the start (a virtual
    /// call from this constructor would not reach the subclass).
    explicit DynamicDataContainer(UserDataFactory createUserData);

    /// The first-grant check, run by Init and FirstInit: runs the registered FirstGrantCheck;
    /// with none registered (no chests manager) nothing is granted.
    virtual void CheckAllFirstInitChests();

    std::unique_ptr<UserData> _god;

private:
    FirstGrantCheck _firstGrantCheck;
};

}  // namespace arena
