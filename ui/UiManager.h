#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/IBaseManager.h"
#include "core/TypeName.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"
#include "ui/BaseWindow.h"

namespace arena {

/// Opens, stacks and closes the game's windows (see BaseWindow for their structure). At most
/// one window per class is open; the open windows get canvas sorting orders 500, 600, ... from
/// the bottom up, and the shared shield (template "Prefabs/Windows/WindowsShield", a child of
/// this object, inactive while unused) gets the order just below the topmost window that asks
/// for it. Fades last ANIMATE_TIME on unscaled time: a window that asks for the shield fades in
/// after the shield has (shield 0-0.15 s, window 0.15-0.30 s). Windows live as children of this
/// object until closed; a closed window fades out, loses interactability at once and is
/// destroyed at the end of the frame in which its fade completes. Logs
/// "UiManager: OpenWindow <class>" when a window is shown and "UiManager: CloseWindow <class>"
/// when it is closed, the class namespace-qualified ("arena::WarningWindow").
///
/// A second window of a class that is open waits in that class's queue: it exists (callers set
/// its texts at once) but stays inactive, and it is shown when the open one is closed, so every
/// message is seen in turn. Closing a queued window takes it out of the queue.
class UiManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "UiManager"; }

    static constexpr float ANIMATE_TIME = 0.15f;

    /// Whether a window of that class is open (queued ones do not count).
    bool HasWindow(std::type_index windowClass);
    template <class T>
    bool HasWindow() {
        return HasWindow(std::type_index(typeid(T)));
    }

    /// Instantiates T's template (T::GetPrefab()) under this object and opens it at `index`
    /// (-1: on top). Throws std::runtime_error when T has no template or the template's root
    /// does not carry exactly a T. Returns the window's T component.
    template <class T>
    T* OpenWindow(int index = -1) {
        std::shared_ptr<engine::Prefab> prefab = T::GetPrefab();
        if (!prefab)
            throw std::runtime_error("UiManager: there is no window template for " + FullTypeName<T>());
        engine::GameObject* window = InstantiateWindow(*prefab, std::type_index(typeid(T)));
        OpenWindow(window, index);
        return window->GetComponent<T>();
    }
    /// Registers and shows an instantiated window at `index` (-1 or past the end: on top), or
    /// queues it when a window of its class is open. Throws std::invalid_argument for a null
    /// object or one without a BaseWindow. Returns the window.
    engine::GameObject* OpenWindow(engine::GameObject* window, int index = -1);

    /// Closes and destroys the open window of that class, if any; then shows the next queued one.
    void CloseWindow(std::type_index windowClass);
    template <class T>
    void CloseWindow() {
        CloseWindow(std::type_index(typeid(T)));
    }
    /// Closes that window when it is the open one of its class (or a queued one); null,
    /// destroyed or unknown windows are ignored. Without `destroyOnComplete` the window stays,
    /// invisible and not interactable, once its fade completes.
    void CloseWindow(engine::GameObject* window, bool destroyOnComplete = true);

    /// The open windows, bottom first.
    std::vector<engine::GameObject*> windows() const;
    /// Windows of a class waiting for the open one to close, oldest first.
    std::vector<engine::GameObject*> queuedWindows(std::type_index windowClass) const;
    /// The shield object, or null without its template.
    engine::GameObject* shield() const { return _shield.get(); }

protected:
    void Awake() override;

private:
    engine::GameObject* InstantiateWindow(const engine::Prefab& prefab, std::type_index expected);
    void Show(engine::GameObject* window, BaseWindow* baseWindow, std::type_index windowClass, int index);
    engine::Tween Animate(engine::GameObject* window, float startAlpha, float endAlpha, float delay = 0.0f,
                  std::function<void()> onComplete = nullptr);
    void UpdateDepth();
    void SetDepth(engine::GameObject* window, int position, int depthOffset = 0);
    /// Forgets windows that were destroyed without being closed.
    void Prune();
    static std::type_index ClassOf(const BaseWindow& window);

    engine::Handle<engine::GameObject> _shield;
    engine::Tween _shieldTweener;
    std::map<std::type_index, engine::Handle<engine::GameObject>> _windowsHash;
    std::vector<engine::Handle<engine::GameObject>> _windows;
    std::map<std::type_index, std::deque<engine::Handle<engine::GameObject>>> _queued;
    const int _depthToStartFrom = 500;
    const int _depthDelta = 100;
};

}  // namespace arena
