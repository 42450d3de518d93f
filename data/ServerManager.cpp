#include "data/ServerManager.h"

#include <stdexcept>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/UserPrefs.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "services/analytics/AnalyticsManager.h"

namespace arena {

void ServerManager::Awake() {
    GameManager* registry = SingletonBehaviour<GameManager>::instance();
    if (!registry) throw std::logic_error("ServerManager: the GameManager is not running");
    _data = registry->GetManager<DynamicDataContainer>();

    // The data root may outlive this component: its events reach the component through a
    // handle, which reads as none once the component is gone.
    Handle<ServerManager> self(this);
    _data->Chests.ChestsDataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveChests();
    });
    LoadChests();
    _data->God().UserDataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveUser();
    });
    _data->God().Statistics().DataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveUser();
    });
    LoadUser();
    _data->Init();
    _userLoaded = true;
    OnUserLoaded.Invoke();
}

void ServerManager::LoadChests() {
    Load(UserPrefs::Chests, _data->Chests);
}

void ServerManager::LoadUser() {
    if (Load(UserPrefs::God, _data->God())) return;
    _data->FirstInit();
    SingletonBehaviour<GameManager>::instance()
        ->GetManager<AnalyticsManager>()
        ->SendRegistrationCompleted();
}

void ServerManager::SaveChests() {
    std::string text = WriteDocument(_data->Chests);
    Application::Store().SetString(UserPrefs::Chests, text);
    Log::Info(text);
    Save();
}

void ServerManager::SaveUser() {
    std::string text = WriteDocument(_data->God());
    Application::Store().SetString(UserPrefs::God, text);
    Log::Info(text);
    Save();
}

void ServerManager::Save() {
    CancelInvoke("ForceSave");
    Invoke("ForceSave", 0.1f, [this] { ForceSave(); });
}

void ServerManager::ForceSave() {
    Application::Store().Save();
    Log::Info("ServerManager.ForceSave");
}

void ServerManager::ClearAll() {
    Application::Store().DeleteAll();
}

bool ServerManager::LoadText(const std::string& key,
                             const std::function<void(const std::string&)>& read) {
    KeyValueStore& store = Application::Store();
    if (!store.HasKey(key)) return false;
    const std::string text = store.GetString(key);
    try {
        read(text);
        return true;
    } catch (const SerializationError& e) {
        // The copy keeps the user's data for inspection or repair; the key itself is cleared
        // so the next start does not trip over it again.
        const std::string aside = key + ".corrupt";
        store.SetString(aside, text);
        store.DeleteKey(key);
        Log::Error("ServerManager: the stored document \"" + key + "\" is unreadable (" + e.what() +
                   "); kept it under \"" + aside + "\" and went on without it");
        Save();
        return false;
    }
}

}  // namespace arena
