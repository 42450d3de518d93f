#pragma once

#include <memory>

#include "core/IBaseManager.h"
#include "data/ChestsDataContainer.h"
#include "data/UserData.h"

namespace arena {

/// Root of the user's run-time and saved data: the chest counters and the profile, both owned
/// for the whole run. Made by the registry's start-up list; the save manager fills both from the
/// store, then calls FirstInit (no stored profile only) and Init.
class DynamicDataContainer : public IBaseManager {
public:
    /// Makes the profile a subclass needs; called once, while the root is being constructed.
    using UserDataFactory = std::unique_ptr<UserData> (*)();

    /// The chest counters; created before the profile.
    ChestsDataContainer Chests;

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

protected:
    /// For subclasses with their own profile type: Chests is constructed first, then
    /// `createUserData` makes the profile, so it has its final type from the start (a virtual
    /// call from this constructor would not reach the subclass).
    explicit DynamicDataContainer(UserDataFactory createUserData);

    /// The first-grant check, run by Init and FirstInit: opens for the profile every chest of the
    /// static data's first-grant lists that was never opened. The opening belongs to the chests
    /// manager; until it is wired in here, the check grants nothing.
    virtual void CheckAllFirstInitChests();

    std::unique_ptr<UserData> _god;
};

}  // namespace arena
