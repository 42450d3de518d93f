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

/// The process-wide registry of managers; code reaches its managers through RequireManager and
/// FindManager below.
/// Managers are stored under their concrete type; a lookup by a base class or interface walks
/// the managers in registration order and caches the hit under the requested type.
///
/// A destroyed manager component is gone from the registry: before any lookup, registration or
/// listing answers, every entry that names it (its own key and every cached base-type key) is
/// removed. So HasManager answers false and GetManager fails with "Can't find requested
/// manager ..." exactly as if it had never been registered, a base-type lookup finds the next
/// live match in registration order, and a new manager of that concrete type may be registered.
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
        DropDestroyed();
        if (index_.count(std::type_index(typeid(T)))) return true;
        for (const Entry& e : entries_)
            if (dynamic_cast<T*>(e.manager)) return true;
        return false;
    }

    /// Throws NotImplementedError "Can't find requested manager <full type name>" when absent.
    template <class T>
    T* GetManager() {
        DropDestroyed();
        std::type_index key(typeid(T));
        if (auto it = index_.find(key); it != index_.end()) return dynamic_cast<T*>(entries_[it->second].manager);
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (T* hit = dynamic_cast<T*>(entries_[i].manager)) {
                Insert(key, entries_[i].manager, entries_[i].token);
                return hit;
            }
        }
        throw NotImplementedError("Can't find requested manager " + FullTypeName<T>());
    }

    /// The stored keys in order (tests and diagnostics).
    std::vector<std::type_index> Keys() const;
    size_t EntryCount() const {
        DropDestroyed();
        return entries_.size();
    }

private:
    struct Entry {
        std::type_index key;
        IBaseManager* manager;
        std::shared_ptr<engine::LifeToken> token;  ///< set for components, which may be destroyed
        bool alive() const { return !token || token->alive; }
    };
    void Insert(std::type_index key, IBaseManager* manager, std::shared_ptr<engine::LifeToken> token);
    /// Removes every entry (its own and the cached ones) of a destroyed manager component.
    /// Cheap when nothing was destroyed since the last call.
    void DropDestroyed() const;

    // mutable: const lookups drop destroyed managers before they answer
    mutable std::vector<Entry> entries_;
    mutable std::unordered_map<std::type_index, size_t> index_;
    mutable uint64_t destroyedSeen_ = 0;
    std::vector<std::shared_ptr<IBaseManager>> owned_;
};

// Two ways to reach a registered manager, and no others:
// - RequireManager<T>(caller) for code that cannot work without it;
// - FindManager<T>() for optional services and code (screens, tools) that also runs without the
//   registry.
// GameManager::instance() itself is for code that inspects the registry (start-up checks, tests).

/// The registered manager satisfying T, or nullptr when there is no registry or no such manager.
template <class T>
T* FindManager() {
    GameManager* registry = GameManager::instance();
    return registry && registry->HasManager<T>() ? registry->GetManager<T>() : nullptr;
}

/// The registered manager satisfying T. Throws std::logic_error "<caller>: the GameManager is not
/// running" when there is no registry, and NotImplementedError "Can't find requested manager
/// <full type name>" when no registered manager satisfies T.
template <class T>
T& RequireManager(const char* caller) {
    GameManager* registry = GameManager::instance();
    if (!registry) throw std::logic_error(std::string(caller) + ": the GameManager is not running");
    return *registry->GetManager<T>();
}

}  // namespace arena
