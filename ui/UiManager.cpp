/*
 * Keeps at most one shown window per concrete class and shows later ones of that class in turn.
 * Three containers carry the state: _windowsHash maps a class to its shown window, _windows holds
 * the shown windows in stacking order, and _queued holds those waiting. Opening either queues a
 * window or passes it to Show, which enters it in the first two containers; closing removes it
 * from both before its fade starts, then passes the next queued one to Show. Sorting orders come
 * from positions in _windows, so UpdateDepth has to follow each insertion or removal there.
 */
#include "ui/UiManager.h"

#include <algorithm>

#include "core/GameObjectUtils.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/WindowsShield.h"

namespace arena {

using namespace engine;

namespace {

// Null when there is no Canvas descendant or it carries no CanvasGroup; Animate then skips the
// fade and completes at once.
CanvasGroup* GroupOf(GameObject* window) {
    Transform* canvas = GameObjectUtils::FindDescendentTransform(window->transform(), "Canvas");
    return canvas ? canvas->gameObject()->GetComponent<CanvasGroup>() : nullptr;
}

bool NeedsShield(const Handle<GameObject>& window) {
    if (!window) return false;
    const BaseWindow* w = window->GetComponent<BaseWindow>();
    return w && w->GetNeedUpdateShield();
}

}  // namespace

std::type_index UiManager::ClassOf(const BaseWindow& window) {
    // typeid on a polymorphic reference yields the runtime type, so a derived window counts as a
    // class of its own, apart from its base.
    return std::type_index(typeid(window));
}

void UiManager::Awake() {
    _windowsHash.clear();
    _windows.clear();
    // The shield is kept out of _windows and _windowsHash, so it never counts as an open window.
    // Without a template _shield stays empty, and the code that uses it checks for that.
    if (std::shared_ptr<Prefab> prefab = WindowsShield::GetPrefab()) {
        GameObject* shield = Instantiate(*prefab, transform());
        if (shield) {
            shield->SetActive(false);
            _shield = Handle<GameObject>(shield);
        }
    }
}

GameObject* UiManager::InstantiateWindow(const Prefab& prefab, std::type_index expected) {
    GameObject* window = Instantiate(prefab, transform());
    if (!window) throw std::runtime_error("UiManager: the window " + DemangledName(expected) + " destroyed itself while created");
    const BaseWindow* root = window->GetComponent<BaseWindow>();
    if (!root || ClassOf(*root) != expected) {
        // The name is taken before DestroyImmediate, because root dies with the window.
        const std::string found = root ? DemangledName(ClassOf(*root)) : std::string("no window component");
        Object::DestroyImmediate(window);
        throw std::runtime_error("UiManager: the template of " + DemangledName(expected) + " carries " + found +
                                 " on its root");
    }
    return window;
}

void UiManager::Prune() {
    // A handle tests false once its object is gone. Dropping dead entries keeps a destroyed window
    // from blocking its class or shifting the positions that sorting orders are computed from.
    std::erase_if(_windows, [](const Handle<GameObject>& w) { return !w; });
    std::erase_if(_windowsHash, [](const auto& entry) { return !entry.second; });
    for (auto& [cls, queue] : _queued) std::erase_if(queue, [](const Handle<GameObject>& w) { return !w; });
}

bool UiManager::HasWindow(std::type_index windowClass) {
    Prune();
    return _windowsHash.count(windowClass) > 0;
}

GameObject* UiManager::OpenWindow(GameObject* window, int index) {
    if (!window || window->IsDestroyed()) throw std::invalid_argument("UiManager: OpenWindow was given no window");
    BaseWindow* baseWindow = window->GetComponent<BaseWindow>();
    if (!baseWindow)
        throw std::invalid_argument("UiManager: the object '" + window->name() + "' has no window component");
    Prune();
    const std::type_index cls = ClassOf(*baseWindow);
    auto open = _windowsHash.find(cls);
    if (open != _windowsHash.end()) {
        if (open->second.get() == window) return window;  // already shown
        auto& queue = _queued[cls];
        // Opening a window that is already waiting must not queue it twice. The requested index is
        // not stored: a queued window is later shown on top.
        if (std::none_of(queue.begin(), queue.end(), [&](const auto& w) { return w.get() == window; }))
            queue.push_back(Handle<GameObject>(window));
        window->SetActive(false);
        return window;
    }
    Show(window, baseWindow, cls, index);
    return window;
}

void UiManager::Show(GameObject* window, BaseWindow* baseWindow, std::type_index cls, int index) {
    window->SetActive(true);
    float delay = 0.0f;
    if (baseWindow->GetNeedUpdateShield()) {
        // A shield fade-out may still be pending from an earlier close; left running, its callback
        // would deactivate the shield under this window.
        _shieldTweener.Kill();
        _shieldTweener = Tween();
        if (GameObject* shield = _shield.get()) {
            shield->SetActive(true);
            _shieldTweener = Animate(shield, 0.0f, 1.0f);
            delay = ANIMATE_TIME;
        }
    }
    // The alpha drops to 0 at once even when the fade is delayed, so the window stays invisible
    // while the shield fades in.
    Animate(window, 0.0f, 1.0f, delay);
    _windowsHash[cls] = Handle<GameObject>(window);
    // With three windows open, index 1 inserts above the bottom one, while -1 or 3 appends on top.
    if (index < 0 || index >= static_cast<int>(_windows.size()))
        _windows.push_back(Handle<GameObject>(window));
    else
        _windows.insert(_windows.begin() + index, Handle<GameObject>(window));
    UpdateDepth();
    Log::Info("UiManager: OpenWindow " + DemangledName(cls));
}

void UiManager::CloseWindow(std::type_index windowClass) {
    Prune();
    auto it = _windowsHash.find(windowClass);
    if (it != _windowsHash.end()) CloseWindow(it->second.get(), true);
}

void UiManager::CloseWindow(GameObject* window, bool destroyOnComplete) {
    if (!window || window->IsDestroyed()) return;
    const BaseWindow* baseWindow = window->GetComponent<BaseWindow>();
    if (!baseWindow) return;
    Prune();
    const std::type_index cls = ClassOf(*baseWindow);
    auto& queue = _queued[cls];
    if (auto q = std::find_if(queue.begin(), queue.end(), [&](const auto& w) { return w.get() == window; });
        q != queue.end()) {
        // A queued window was never shown, so it has no fade to run and no sorting order to
        // update.
        queue.erase(q);
        if (destroyOnComplete) Object::Destroy(window);
        return;
    }
    // only the registered window of the class: closing a stale one must not unregister the live one
    auto registered = _windowsHash.find(cls);
    if (registered == _windowsHash.end() || registered->second.get() != window) return;

    Log::Info("UiManager: CloseWindow " + DemangledName(cls));
    // Unregistering before the fade frees the class at once, so the next queued window can appear
    // while this one is still fading out.
    _windowsHash.erase(registered);
    std::erase_if(_windows, [&](const Handle<GameObject>& w) { return w.get() == window; });
    // The callback holds a handle, so a window destroyed during its fade is not touched again.
    Handle<GameObject> closing(window);
    Animate(window, 1.0f, 0.0f, 0.0f, [closing, destroyOnComplete] {
        if (destroyOnComplete && closing) Object::Destroy(closing.get());
    });
    UpdateDepth();

    // The closed window has already left _windows, so only the remaining ones are asked. The delay
    // lets the window fade out first, with the shield following.
    if (_shield && std::none_of(_windows.begin(), _windows.end(), NeedsShield)) {
        _shieldTweener.Kill();
        Handle<GameObject> shield = _shield;
        _shieldTweener = Animate(_shield.get(), 1.0f, 0.0f, ANIMATE_TIME, [this, shield] {
            if (shield) shield->SetActive(false);
            _shieldTweener = Tween();
        });
    }

    // the next message of this class waits for the previous one to be closed
    while (!queue.empty()) {
        // Dead entries are skipped; the first live window is shown and the rest keep waiting.
        Handle<GameObject> next = queue.front();
        queue.pop_front();
        BaseWindow* nextWindow = next ? next->GetComponent<BaseWindow>() : nullptr;
        if (!nextWindow) continue;
        Show(next.get(), nextWindow, cls, -1);
        break;
    }
}

Tween UiManager::Animate(GameObject* window, float startAlpha, float endAlpha, float delay,
                         std::function<void()> onComplete) {
    CanvasGroup* group = GroupOf(window);
    if (!group) {
        if (onComplete) onComplete();
        return Tween();
    }
    // an earlier fade still running (a window closed while fading in) must not undo this one
    Tweens::Kill(group);
    group->set_alpha(startAlpha);
    // Callers pass a literal 0.0f for a fade-out, so the exact comparison is reliable. Input stops
    // when the fade is requested, not when it ends.
    if (endAlpha == 0.0f) group->interactable = false;
    Tween tween = Tweens::Fade(group, endAlpha, ANIMATE_TIME).SetDelay(delay).SetUpdate(true);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}

void UiManager::UpdateDepth() {
    int topShield = -1;
    for (size_t i = 0; i < _windows.size(); ++i) {
        if (!_windows[i]) continue;
        SetDepth(_windows[i].get(), static_cast<int>(i));
        if (NeedsShield(_windows[i])) topShield = static_cast<int>(i);
    }
    // Only the topmost asking window matters. If position 1 of three asks, the shield gets -1 +
    // 500 + 1 * 100 = 599, above position 0 at 500 and just below its window at 600.
    if (topShield >= 0 && _shield) SetDepth(_shield.get(), topShield, -1);
}

void UiManager::SetDepth(GameObject* window, int position, int depthOffset) {
    Transform* t = GameObjectUtils::FindDescendentTransformByPath(window->transform(), "Canvas");
    Canvas* canvas = t ? t->gameObject()->GetComponent<Canvas>() : nullptr;
    if (canvas) canvas->sortingOrder = depthOffset + _depthToStartFrom + position * _depthDelta;
}

std::vector<GameObject*> UiManager::windows() const {
    std::vector<GameObject*> out;
    // Being const, this cannot prune, so it filters out dead handles instead.
    for (const auto& w : _windows)
        if (w) out.push_back(w.get());
    return out;
}

std::vector<GameObject*> UiManager::queuedWindows(std::type_index windowClass) const {
    std::vector<GameObject*> out;
    // find is used because operator[] would add an empty queue for an unknown class.
    if (auto it = _queued.find(windowClass); it != _queued.end())
        for (const auto& w : it->second)
            if (w) out.push_back(w.get());
    return out;
}

}  // namespace arena
