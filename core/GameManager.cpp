#include "core/GameManager.h"

#include <algorithm>

namespace arena {

using namespace engine;

void GameManager::AddManager(IBaseManager* baseManager) {
    // AddManager<T> hands on null when the new component destroyed itself at once (a duplicate
    // singleton); say which step failed rather than fail on the missing object's type
    if (!baseManager) throw std::invalid_argument("AddManager: the manager to register is missing");
    DropDestroyed();
    std::shared_ptr<LifeToken> token;
    if (auto* component = dynamic_cast<Component*>(baseManager)) {
        Object::DontDestroyOnLoad(component->gameObject());
        token = component->lifeToken();
    }
    // stored under the run-time type: two managers of one concrete type cannot both be keys
    std::type_index key(typeid(*baseManager));
    if (index_.count(key))
        throw DuplicateKeyError("An item with the same key has already been added. Key: " + DemangledName(typeid(*baseManager)));
    Insert(key, baseManager, std::move(token));
}

void GameManager::AddManager(std::shared_ptr<IBaseManager> baseManager) {
    IBaseManager* raw = baseManager.get();
    AddManager(raw);
    owned_.push_back(std::move(baseManager));
}

void GameManager::Insert(std::type_index key, IBaseManager* manager, std::shared_ptr<LifeToken> token) {
    index_.emplace(key, entries_.size());
    entries_.push_back({key, manager, std::move(token)});
}

void GameManager::DropDestroyed() const {
    uint64_t destroyed = Object::DestroyedCount();
    if (destroyed == destroyedSeen_) return;
    destroyedSeen_ = destroyed;
    auto dead = [](const Entry& e) { return !e.alive(); };
    if (std::none_of(entries_.begin(), entries_.end(), dead)) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].key, i);
}

std::vector<std::type_index> GameManager::Keys() const {
    DropDestroyed();
    std::vector<std::type_index> keys;
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

}  // namespace arena
