#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/IBaseManager.h"
#include "core/SingletonBehaviour.h"
#include "core/TypeName.h"

namespace arena {

/// Raised by GetManager when no registered manager satisfies the requested type.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Raised when a second manager of an already registered concrete type is added.
class DuplicateKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The process-wide registry of managers, reached as SingletonBehaviour<GameManager>::instance().
/// Managers are stored under their concrete type; a lookup by a base class or interface walks
/// the managers in registration order and caches the hit under the requested type.
class GameManager : public SingletonBehaviour<GameManager> {
public:
    const char* TypeName() const override { return "GameManager"; }

    /// Registers under the manager's concrete type; a component's object survives scene loads.
    /// Throws DuplicateKeyError when that type is already a key.
    void AddManager(IBaseManager* baseManager);
    /// Registers a manager the registry keeps alive (plain objects, data assets).
    void AddManager(std::shared_ptr<IBaseManager> baseManager);

    /// Adds a new T to the registry's own object (its creation steps run now) and registers it.
    template <class T>
    T* AddManager() {
        T* manager = gameObject()->AddComponent<T>();
        AddManager(static_cast<IBaseManager*>(manager));
        return manager;
    }

    template <class T>
    bool HasManager() const {
        if (auto it = index_.find(std::type_index(typeid(T))); it != index_.end() && entries_[it->second].alive())
            return true;
        for (const Entry& e : entries_)
            if (e.alive() && dynamic_cast<T*>(e.manager)) return true;
        return false;
    }

    /// Throws NotImplementedError "Can't find requested manager <full type name>" when absent.
    /// A manager component that was destroyed counts as absent.
    template <class T>
    T* GetManager() {
        std::type_index key(typeid(T));
        if (auto it = index_.find(key); it != index_.end()) {
            const Entry& e = entries_[it->second];
            if (e.alive()) return dynamic_cast<T*>(e.manager);
        } else {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (!entries_[i].alive()) continue;
                if (T* hit = dynamic_cast<T*>(entries_[i].manager)) {
                    Insert(key, entries_[i].manager, entries_[i].token);
                    return hit;
                }
            }
        }
        throw NotImplementedError("Can't find requested manager " + FullTypeName<T>());
    }

    /// The stored keys in order (tests and diagnostics).
    std::vector<std::type_index> Keys() const;
    size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::type_index key;
        IBaseManager* manager;
        std::shared_ptr<engine::LifeToken> token;  ///< set for components, which may be destroyed
        bool alive() const { return !token || token->alive; }
    };
    void Insert(std::type_index key, IBaseManager* manager, std::shared_ptr<engine::LifeToken> token);

    std::vector<Entry> entries_;
    std::unordered_map<std::type_index, size_t> index_;
    std::vector<std::shared_ptr<IBaseManager>> owned_;
};

}  // namespace arena
