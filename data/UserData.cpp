/*
 * Keeps the user's inventory as a flat list of records, one per item type and Ident, together with
 * the user name. Queries go through FindItem and treat a missing record as an amount of 0. Changes
 * end in AddItemAmount, SetItemAmount or set_Name, which raise UserDataChangedEvent once the new
 * state is in place, so subscribers can read it straight away.
 */
#include "data/UserData.h"

#include <algorithm>
#include <limits>

#include "data/BaseStaticData.h"
#include "data/JsonUtils.h"
#include "data/ResourceStaticData.h"

namespace arena {

namespace {

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Returns the live record, not a copy: writing through it changes the inventory without raising an
// event. Records in the list must not be null.
std::shared_ptr<UserItemData> UserData::FindItem(ChestPartItemType type,
                                                 const std::string& ident) const {
    for (const auto& item : _items)
        if (item->Type == type && item->Ident == ident) return item;
    return nullptr;
}

int32_t UserData::GetItemAmount(ChestPartItemType type, const std::string& ident) const {
    auto item = FindItem(type, ident);
    return item ? item->Amount : 0;
}

bool UserData::HasItem(ChestPartItemType type, const std::string& ident, uint32_t amount) const {
    // Both sides are widened because a uint32_t amount above 2147483647 would turn negative as an
    // int32_t and then always count as held.
    return static_cast<int64_t>(GetItemAmount(type, ident)) >= static_cast<int64_t>(amount);
}

bool UserData::HasItem(const UserItemData& userItemData) const {
    return GetItemAmount(userItemData.Type, userItemData.Ident) >= userItemData.Amount;
}

bool UserData::HasItem(const ResourceStaticData& resource, uint32_t amount) const {
    return HasItem(ChestPartItemType::Resource, resource.Ident, amount);
}

std::vector<std::shared_ptr<UserItemData>> UserData::GetItems(ChestPartItemType type,
                                                              const std::string& subType) const {
    std::vector<std::shared_ptr<UserItemData>> result;
    for (const auto& item : _items) {
        if (item->Type != type) continue;
        auto entry = item->BaseStaticData();
        // Items whose static entry can't be found have no sub-type to compare and are left out.
        if (entry && entry->Type == subType) result.push_back(item);
    }
    return result;
}

void UserData::AddItemAmount(ChestPartItemType type, const std::string& ident,
                             int32_t deltaAmount) {
    auto item = FindItem(type, ident);
    if (!item) {
        item = std::make_shared<UserItemData>(type, ident, 0);
        _items.push_back(item);
    }
    // 64-bit: the magnitude of the smallest int and the sum must not overflow
    int64_t delta = deltaAmount;
    // With 5 held, -3 leaves 2, while -5 or -8 fails the test and removes the record, so a
    // withdrawal never leaves a negative amount. Large gains stop at the int32_t maximum.
    if (delta >= 0 || item->Amount > -delta) {
        item->Amount = ClampToInt32(item->Amount + delta);
    } else {
        // Zeroed before removal, since callers may still hold the shared record from an earlier
        // query.
        item->Amount = 0;
        _items.erase(std::find(_items.begin(), _items.end(), item));
    }
    UserDataChangedEvent.Invoke();
}

void UserData::AddItemAmount(const ResourceStaticData& resourceStaticData, int32_t deltaAmount) {
    AddItemAmount(ChestPartItemType::Resource, resourceStaticData.Ident, deltaAmount);
}

// Unlike AddItemAmount, setting 0 keeps the record in the list. Setting the amount already held
// returns early and raises nothing.
void UserData::SetItemAmount(ChestPartItemType type, const std::string& ident, int32_t amount) {
    if (auto item = FindItem(type, ident)) {
        if (item->Amount == amount) return;
        item->Amount = amount;
    } else {
        _items.push_back(std::make_shared<UserItemData>(type, ident, amount));
    }
    UserDataChangedEvent.Invoke();
}

int32_t UserData::GetResourceAmount(const std::string& resourceIdent) const {
    return GetItemAmount(ChestPartItemType::Resource, resourceIdent);
}

void UserData::SetResourceAmount(const std::string& resourceIdent, int32_t amount) {
    SetItemAmount(ChestPartItemType::Resource, resourceIdent, amount);
}

// The name event fires before the general one, and both see the new name already stored.
void UserData::set_Name(const std::string& value) {
    if (value == _name) return;
    _name = value;
    OnUserNameChangedEvent(value);
    UserDataChangedEvent.Invoke();
}

void UserData::OnUserNameChangedEvent(const std::string& newName) {
    if (UserNameChangedEvent.HasSubscribers()) UserNameChangedEvent.Invoke(newName);
}

// Each line raises its own change event; an empty list raises none.
void UserData::AddItems(const std::vector<UserItemData>& items) {
    for (const UserItemData& item : items) AddItemAmount(item.Type, item.Ident, item.Amount);
}

// Negated in 64 bits because -(-2147483648) does not fit an int32_t; the result is clamped to
// 2147483647.
void UserData::RemoveItems(const std::vector<UserItemData>& items) {
    for (const UserItemData& item : items)
        AddItemAmount(item.Type, item.Ident, ClampToInt32(-static_cast<int64_t>(item.Amount)));
}

// Lists only what is missing: 3 held against 10 wanted gives a line of 7, and a covered line gives
// none.
std::vector<UserItemData> UserData::NeedItems(const std::vector<UserItemData>& items) const {
    std::vector<UserItemData> shortfalls;
    for (const UserItemData& item : items) {
        int32_t held = GetItemAmount(item.Type, item.Ident);
        if (held < item.Amount)
            shortfalls.emplace_back(item.Type, item.Ident,
                                    ClampToInt32(static_cast<int64_t>(item.Amount) - held));
    }
    return shortfalls;
}

bool UserData::HasItems(const std::vector<UserItemData>& items) const {
    for (const UserItemData& item : items)
        if (GetItemAmount(item.Type, item.Ident) < item.Amount) return false;
    return true;
}

// The record is written by its static type, which here is UserData, so a derived class needs its
// own version to have its fields stored.
std::string UserData::ToJson() const {
    return JsonUtils::ToJson(*this);
}

void UserData::FromJsonOverwrite(const std::string& text) {
    JsonUtils::FromJsonOverwrite(text, *this);
}

}  // namespace arena
