#pragma once

#include <functional>
#include <string>

#include "core/IBaseManager.h"
#include "data/JsonUtils.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/platform/Application.h"

namespace arena {

class DynamicDataContainer;

/// The only user of the key-value store. Added by the registry after the chests manager and the
/// data root; when created it loads the chest state ("chests") and the
/// profile ("god") into the data root, takes the first-start path when no profile is stored,
/// loads the tutorial record ("tutorial"; see DynamicDataContainer::Tutorial for a missing one),
/// calls the root's Init, then reports UserLoaded. From then on every change event of the profile,
/// its statistics, the tutorial record or the chest state rewrites that whole document in the
/// store, logs its text and asks for a flush 0.1 s of real (unscaled) time after the last change
/// of a burst, so slow motion or a paused game never holds a save back.
///
/// A stored document is in one of three states. Absent: nothing stored under its key (for the
/// profile the first start: first grant and the data root's OnRegistered, unless the store file itself
/// was found damaged and moved aside). Read: applied. Unreadable: not JSON, not fitting its
/// record, not a string value, or a row the store could not read: its value is kept under the
/// first free numbered key "<key>.corrupt.1", "<key>.corrupt.2", ... (earlier copies are never
/// overwritten; a row the store could not read stays in its "set_aside" table), removed from its
/// key, logged as an error naming where it went, and the record starts from its defaults. An
/// unreadable profile is not a first start: the user existed, so no registration is reported
/// again and FirstInit is not run.
class ServerManager : public engine::Behaviour, public IBaseManager {
public:
    /// What loading one stored document found.
    enum class DocumentState { Absent, Read, Unreadable };

    const char* TypeName() const override { return "ServerManager"; }

    /// Raised once, when the profile has been loaded and initialised.
    engine::Event<> OnUserLoaded;
    /// False until OnUserLoaded is raised, then true for good.
    bool UserLoaded() const { return _userLoaded; }

    /// Overwrites `obj` from the document stored under `key`; nothing when the key is absent.
    /// An unreadable document is set aside as described above and leaves `obj` untouched.
    /// Returns whether `obj` was read.
    template <class T>
    bool Load(const std::string& key, T& obj) {
        return LoadDocument(key, obj) == DocumentState::Read;
    }
    /// Load with the state found: Absent leaves `obj` as it is, Unreadable sets the value aside.
    template <class T>
    DocumentState LoadDocument(const std::string& key, T& obj) {
        return LoadText(key, [&obj](const std::string& text) { ReadDocument(text, obj); });
    }
    /// The flush delay after the last change of a burst, in real seconds.
    static constexpr float FlushDelaySeconds = 0.1f;
    /// Stores the document of `obj` under `key`; no log line and no flush.
    template <class T>
    void Save(const std::string& key, const T& obj) {
        engine::Application::Store().SetString(key, WriteDocument(obj));
    }
    /// Deletes every key of the store; the objects in memory stay as they are, nothing is
    /// flushed.
    void ClearAll();

protected:
    void Awake() override;

private:
    // Records with their own document functions (profiles, whose fields depend on the most
    // derived type) use them; other records go through JsonUtils with their static type.
    template <class T>
    static std::string WriteDocument(const T& obj) {
        if constexpr (requires { obj.ToJson(); })
            return obj.ToJson();
        else
            return JsonUtils::ToJson(obj);
    }
    template <class T>
    static void ReadDocument(const std::string& text, T& obj) {
        if constexpr (requires { obj.FromJsonOverwrite(text); })
            obj.FromJsonOverwrite(text);
        else
            JsonUtils::FromJsonOverwrite(text, obj);
    }
    /// Hands the text under `key` to `read`; sets an unreadable value aside.
    DocumentState LoadText(const std::string& key,
                           const std::function<void(const std::string&)>& read);
    /// Copies the value under `key` to its first free numbered set-aside key, clears `key`, logs
    /// `why` with where the value went, and asks for a flush. Returns the copy's key.
    std::string SetAside(const std::string& key, const std::string& why);

    void LoadChests();
    /// Returns whether this is a first start (no profile stored, the store file not recovered).
    bool LoadUser();
    /// A record not read is written: incomplete on a first start, complete for a known user.
    void LoadTutorial(bool firstStart);
    void SaveChests();
    void SaveUser();
    void SaveTutorial();
    /// Asks for a flush FlushDelaySeconds of real time from now, replacing one still pending.
    void Save();
    engine::Routine FlushAfterDelay();
    /// Flushes the store, then logs "ServerManager.ForceSave".
    void ForceSave();

    // the registry owns the root; it is only used inside the root's own change events and the
    // load, so it is alive whenever it is used
    DynamicDataContainer* _data = nullptr;
    bool _userLoaded = false;
    engine::RoutineHandle _pendingFlush;
};

}  // namespace arena
