#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/UserStatisticData.h"
#include "data/chests/ChestPartItemType.h"
#include "data/chests/UserItemData.h"
#include "engine/object/Event.h"
#include "engine/reflect/SerializationError.h"

namespace arena {

class ResourceStaticData;

/// A listener of UserData::UserNameChangedEvent; gets the new name.
using UserNameChangedEventHandler = std::function<void(const std::string& newName)>;

/// The user profile: an inventory of (kind, Ident, amount) entries, statistics and a display name.
/// Every change raises UserDataChangedEvent after it is made; the save manager writes the profile
/// on that event, so callers never save. Items match by kind and exact Ident, first entry wins.
class UserData {
public:
    /// Raised after every change of the profile (items, name, and what subclasses add).
    engine::Event<> UserDataChangedEvent;
    /// Raised with the new name when the name changes, before UserDataChangedEvent.
    engine::Event<const std::string&> UserNameChangedEvent;

    UserData() = default;
    virtual ~UserData() = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// The same record for the life of the profile.
    UserStatisticData& Statistics() { return _statistics; }
    const UserStatisticData& Statistics() const { return _statistics; }

    /// Amount of the matching entry; 0 when there is none.
    int32_t GetItemAmount(ChestPartItemType type, const std::string& ident) const;
    /// Held amount >= amount, compared as signed 64-bit (a negative holding never suffices).
    bool HasItem(ChestPartItemType type, const std::string& ident, uint32_t amount) const;
    /// Held amount of the record's kind and Ident >= its Amount (signed 32-bit comparison).
    bool HasItem(const UserItemData& userItemData) const;
    /// HasItem of the resource's Ident as a Resource.
    bool HasItem(const ResourceStaticData& resource, uint32_t amount) const;
    /// The live entries of this kind whose catalogue entry has Type `subType`, in inventory
    /// order; entries without a catalogue entry (Social items, unknown Idents) are left out.
    /// Needs the registry's StaticDataContainer.
    std::vector<std::shared_ptr<UserItemData>> GetItems(ChestPartItemType type,
                                                        const std::string& subType) const;

    /// Every entry in inventory order; the entries are shared, so each stays the same object
    /// for as long as it is held.
    const std::vector<std::shared_ptr<UserItemData>>& Items() const { return _items; }

    /// Adds to the matching entry (appending one with 0 first when absent). A subtraction that
    /// would leave 0 or less removes the entry instead; adding 0 of an absent item leaves an
    /// entry of 0. Raises UserDataChangedEvent once. Sums stop at the 32-bit maximum.
    void AddItemAmount(ChestPartItemType type, const std::string& ident, int32_t deltaAmount);
    void AddItemAmount(const ResourceStaticData& resourceStaticData, int32_t deltaAmount);
    /// Stores `amount` (any value) and raises UserDataChangedEvent; the current amount of an
    /// existing entry changes nothing.
    void SetItemAmount(ChestPartItemType type, const std::string& ident, int32_t amount);
    int32_t GetResourceAmount(const std::string& resourceIdent) const;
    void SetResourceAmount(const std::string& resourceIdent, int32_t amount);

    /// "" until set.
    const std::string& Name() const { return _name; }
    /// A different name is stored, then UserNameChangedEvent and UserDataChangedEvent are raised.
    void set_Name(const std::string& value);

    /// AddItemAmount for each record in order; one change event per record.
    void AddItems(const std::vector<UserItemData>& items);
    /// AddItemAmount of the negated Amount for each record in order; a shortfall removes the entry.
    void RemoveItems(const std::vector<UserItemData>& items);
    /// New records (kind, Ident, Amount - held) for each record whose Amount exceeds the held
    /// amount; records are checked one by one, never summed.
    std::vector<UserItemData> NeedItems(const std::vector<UserItemData>& items) const;
    /// False at the first record whose Amount exceeds the held amount; true for an empty list.
    bool HasItems(const std::vector<UserItemData>& items) const;

    /// The stored document of the profile, with every field of its most derived type.
    virtual std::string ToJson() const;
    /// Overwrites the stored fields of the profile from a document; events and their
    /// subscriptions stay. Throws SerializationError, leaving the profile untouched, for a text
    /// that does not read as a profile.
    virtual void FromJsonOverwrite(const std::string& text);

    template <class V>
    void Reflect(V& v) {
        v("_statistics", _statistics);
        v("_items", _items);
        v("_name", _name);
        if constexpr (V::IsReader) RejectEmptyEntries(v);
    }

protected:
    /// Raises UserNameChangedEvent with `newName` when it has subscribers.
    virtual void OnUserNameChangedEvent(const std::string& newName);

private:
    template <class V>
    void RejectEmptyEntries(V& v) {
        for (size_t i = 0; i < _items.size(); ++i)
            if (!_items[i])
                throw engine::SerializationError(v.context().Describe(
                    (v.path().empty() ? "" : v.path() + ".") + "_items[" + std::to_string(i) + "]",
                    "expected an object, got null"));
    }
    std::shared_ptr<UserItemData> FindItem(ChestPartItemType type, const std::string& ident) const;

    UserStatisticData _statistics;
    // entries are shared so that ones handed out stay valid while the list changes
    std::vector<std::shared_ptr<UserItemData>> _items;
    std::string _name;
};

}  // namespace arena
