/*
 * Loads the chest counters, the profile and the tutorial record from the key-value store into the
 * data root, then writes a record back whenever one of its change events fires. What loading finds
 * decides between the first-start path and that of a known user. A changed document is put into
 * the store at once, while the flush waits in a coroutine that further changes restart.
 */
#include "data/ServerManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "data/DynamicDataContainer.h"
#include "data/UserPrefs.h"
#include "engine/object/Handle.h"
#include "engine/platform/Log.h"

namespace arena {

using namespace engine;

void ServerManager::Awake() {
    _data = &RequireManager<DynamicDataContainer>("ServerManager");

    // The data root may outlive this component: its events reach the component through a
    // handle, which reads as none once the component is gone.
    Handle<ServerManager> self(this);
    // Each subscription comes before the load of its record, so a change event raised during
    // loading, for instance by the first grants, already leads to a save.
    _data->Chests.ChestsDataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveChests();
    });
    // The counters must be in place before the profile is loaded: the first-grant check, run by
    // FirstInit and Init, depends on which chests were never opened, and with empty counters it
    // would grant them again.
    LoadChests();
    _data->God().UserDataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveUser();
    });
    _data->God().Statistics().DataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveUser();
    });
    const bool firstStart = LoadUser();
    _data->Tutorial.DataChangedEvent.Subscribe([self] {
        if (ServerManager* manager = self.get()) manager->SaveTutorial();
    });
    LoadTutorial(firstStart);
    // On a first start this runs the first-grant check a second time, after FirstInit; chests
    // opened by then are no longer due.
    _data->Init();
    // Set before the event, so a handler that asks UserLoaded already gets true.
    _userLoaded = true;
    OnUserLoaded.Invoke();
}

void ServerManager::LoadChests() {
    Load(UserPrefs::Chests, _data->Chests);
}

bool ServerManager::LoadUser() {
    switch (LoadDocument(UserPrefs::God, _data->God())) {
    case DocumentState::Read:
        return false;
    case DocumentState::Unreadable:
        Log::Warning("ServerManager: the profile starts from its defaults; the user is known, so "
                     "no registration is reported");
        return false;
    case DocumentState::Absent:
        break;
    }
    KeyValueStore& store = Application::Store();
    if (store.RecoveredFromCorruption()) {
        // the damaged file is kept beside the fresh one; this is a known user, not a new one
        Log::Error("ServerManager: the store file was unreadable and was moved to '" +
                   store.MovedAsideTo().string() +
                   "'; the profile starts from its defaults and no registration is reported");
        return false;
    }
    _data->FirstInit();
    _data->OnRegistered.Invoke();
    return true;
}

void ServerManager::LoadTutorial(bool firstStart) {
    if (Load(UserPrefs::Tutorial, _data->Tutorial)) return;
    // stored either way, so a new user who leaves before finishing it meets it again, and a
    // known user never does
    _data->Tutorial.set_IsComplete(!firstStart);
}

void ServerManager::SaveTutorial() {
    std::string text = WriteDocument(_data->Tutorial);
    Application::Store().SetString(UserPrefs::Tutorial, text);
    Log::Debug(text);
    Save();
}

void ServerManager::SaveChests() {
    std::string text = WriteDocument(_data->Chests);
    Application::Store().SetString(UserPrefs::Chests, text);
    Log::Debug(text);
    Save();
}

void ServerManager::SaveUser() {
    std::string text = WriteDocument(_data->God());
    Application::Store().SetString(UserPrefs::God, text);
    Log::Debug(text);
    Save();
}

void ServerManager::Save() {
    // Restarting the wait merges a burst into one flush: changes at 0, 0.05 and 0.12 s give a
    // single flush at about 0.22 s. Changes that keep coming less than 0.1 s apart keep postponing
    // it.
    StopCoroutine(_pendingFlush);
    _pendingFlush = StartCoroutine(FlushAfterDelay());
}

Routine ServerManager::FlushAfterDelay() {
    co_await WaitForSecondsRealtime{FlushDelaySeconds};
    ForceSave();
}

void ServerManager::ForceSave() {
    Application::Store().Save();
    Log::Info("ServerManager.ForceSave");
}

void ServerManager::ClearAll() {
    Application::Store().DeleteAll();
}

ServerManager::DocumentState ServerManager::LoadText(
    const std::string& key, const std::function<void(const std::string&)>& read) {
    KeyValueStore& store = Application::Store();
    if (!store.HasKey(key)) {
        // A missing key alone does not prove that nothing was stored, since the store lists the
        // keys of rows it could not read. Such a key counts as Unreadable, which keeps LoadUser
        // from treating a known user as new.
        const auto& setAside = store.SetAsideKeys();
        if (std::find(setAside.begin(), setAside.end(), key) == setAside.end())
            return DocumentState::Absent;
        Log::Error("ServerManager: the stored document \"" + key +
                   "\" was not a readable value; the store kept it in its set_aside table "
                   "and the load went on without it");
        return DocumentState::Unreadable;
    }
    // Tested before GetString, so that a value of another kind is set aside as it is instead of
    // being read as text.
    if (store.KindOf(key) != KeyValueStore::ValueKind::String) {
        SetAside(key, "is not text");
        return DocumentState::Unreadable;
    }
    const std::string text = store.GetString(key);
    try {
        // For records read through JsonUtils, a SerializationError from the trial read into a
        // scratch object leaves the target untouched, so its defaults need no restoring.
        // Exceptions of other types pass on to the caller.
        read(text);
        return DocumentState::Read;
    } catch (const SerializationError& e) {
        SetAside(key, std::string("is unreadable (") + e.what() + ")");
        return DocumentState::Unreadable;
    }
}

std::string ServerManager::SetAside(const std::string& key, const std::string& why) {
    KeyValueStore& store = Application::Store();
    std::string aside;
    // Counts up to the first unused key: with "chests.corrupt.1" and "chests.corrupt.2" taken, the
    // copy goes to "chests.corrupt.3".
    for (int n = 1;; ++n) {
        aside = key + ".corrupt." + std::to_string(n);
        if (store.KindOf(aside) == KeyValueStore::ValueKind::None) break;
    }
    // The copy keeps the user's data for inspection or repair; the key itself is cleared so the
    // next start does not trip over it again.
    store.CopyValue(key, aside);
    store.DeleteKey(key);
    Log::Error("ServerManager: the stored document \"" + key + "\" " + why + "; kept it under \"" +
               aside + "\" and went on without it");
    // Copying and deleting here raise no change event of a record, so the flush has to be
    // requested directly.
    Save();
    return aside;
}

}  // namespace arena
