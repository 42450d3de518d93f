/*
 * Registers managers under their run-time type and keeps two structures in step: a list in
 * registration order and an index from type to list position.
 */
#include "core/GameManager.h"

namespace arena {

using namespace engine;

void GameManager::AddManager(IBaseManager* baseManager) {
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
    // Ownership is taken only after registration succeeds, so a duplicate that throws is not kept
    // alive here.
    owned_.push_back(std::move(baseManager));
}

void GameManager::Insert(std::type_index key, IBaseManager* manager, std::shared_ptr<LifeToken> token) {
    // The size before the push is the position the new entry is about to take, so these two lines
    // must keep their order.
    index_.emplace(key, entries_.size());
    entries_.push_back({key, manager, std::move(token)});
}

std::vector<std::type_index> GameManager::Keys() const {
    std::vector<std::type_index> keys;
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

}  // namespace arena
