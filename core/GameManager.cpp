#include "core/GameManager.h"

namespace arena {

void GameManager::AddManager(IBaseManager* baseManager) {
    if (auto* component = dynamic_cast<Component*>(baseManager)) Object::DontDestroyOnLoad(component->gameObject());
    // stored under the run-time type: two managers of one concrete type cannot both be keys
    std::type_index key(typeid(*baseManager));
    if (index_.count(key))
        throw DuplicateKeyError("An item with the same key has already been added. Key: " + DemangledName(typeid(*baseManager)));
    Insert(key, baseManager);
}

void GameManager::AddManager(std::shared_ptr<IBaseManager> baseManager) {
    IBaseManager* raw = baseManager.get();
    AddManager(raw);
    owned_.push_back(std::move(baseManager));
}

void GameManager::Insert(std::type_index key, IBaseManager* manager) {
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, manager);
}

std::vector<std::type_index> GameManager::Keys() const {
    std::vector<std::type_index> keys;
    for (const auto& [k, m] : entries_) keys.push_back(k);
    return keys;
}

}  // namespace arena
