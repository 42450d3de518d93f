#pragma once

#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/scene/Prefab.h"

namespace arena {
/// The component on the root of every window. A window is built from the template
/// "Prefabs/Windows/" + its class name, has a descendant "Canvas" with a Canvas (whose sorting
/// order the window manager sets) and a CanvasGroup (which it fades), and is opened and closed
/// by class through UiManager. On creation (while its template is instantiated, after the whole
/// tree exists) the window runs Init and wires its optional "CloseButton" to play the click
/// sound and Close.
///
/// Every subclass declares its own `static std::shared_ptr<engine::Prefab> GetPrefab()`; UiManager
/// checks that the template's root carries exactly that class.
class BaseWindow : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BaseWindow"; }

    /// Raised by Close, before the window is handed to the window manager. Closing through
    /// the manager alone does not raise it.
    engine::Event<> OnClosed;

    /// "Prefabs/Windows/BaseWindow".
    static std::shared_ptr<engine::Prefab> GetPrefab();
    /// The template at `prefabName`, or null when there is no resource at that path.
    static std::shared_ptr<engine::Prefab> GetLinkFromPrefabName(const std::string& prefabName);

    /// Whether the shared shield lies under this window while it is open (true here).
    virtual bool GetNeedUpdateShield() const { return true; }
    /// Raises OnClosed, runs the Destroy hook, then asks the window manager to close the open
    /// window of this window's class (it fades out and is destroyed). Without a registry or a
    /// window manager only the first two steps run.
    virtual void Close();
    /// Runs once while the window is created; nothing here.
    virtual void Init() {}
    /// A hook run by Close before the window is handed over; nothing here. (It hides
    /// Object::Destroy inside window classes: write Object::Destroy there.)
    virtual void Destroy() {}

    /// The interface click sound for the window's own buttons; silent while no sound manager
    /// is registered.
    void OnButtonClick();

protected:
    void Awake() override;
};

}  // namespace arena
