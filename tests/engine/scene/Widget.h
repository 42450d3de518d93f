/*
 * Supplies the components that scene tests put into files and then inspect. Each type lists its
 * settable fields in a Reflect template, which hands a visitor the name and a reference, so one
 * list can serve any visitor. Registration ties the types to the names used in files, and the
 * lifecycle overrides record what the engine did and when.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../object/EngineTestKit.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Prefab.h"

namespace engine::test {

// The gap at 1 makes an enumerator's value differ from its position: Fancy is second but has the
// value 2.
enum class WidgetKind { Plain = 0, Fancy = 2 };

struct WidgetItem {
    int count = 1;
    std::string label = "item";
    template <class V>
    void Reflect(V& v) {
        v("count", count);
        v("label", label);
    }
};

/// A behaviour with a field of every kind scene files can set; it journals its steps as
/// "<object>.Widget.<Step>".
class Widget : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    WidgetKind kind = WidgetKind::Plain;
    Vector2 v2;
    Vector3 v3;
    Quaternion rot;
    Color color;
    Rect rect;
    std::vector<int> numbers;
    std::vector<WidgetItem> items;
    WidgetItem record;
    std::shared_ptr<WidgetItem> owned;
    Handle<GameObject> target;
    Handle<Widget> peer;
    std::vector<Handle<GameObject>> targets;
    std::shared_ptr<TextAsset> text;
    std::shared_ptr<Prefab> prefab;

    // These three are left out of Reflect, so they hold observations and not file data. The -1
    // means Awake has not run yet, as distinct from a count of 0.
    int countAtAwake = -1;
    bool peerSetAtAwake = false;
    int updates = 0;

    const char* TypeName() const override { return "Widget"; }

    // The strings are the keys scene files must use; renaming one breaks files that set that
    // field.
    template <class V>
    void Reflect(V& v) {
        v("count", count);
        v("speed", speed);
        v("flag", flag);
        v("label", label);
        v("kind", kind);
        v("v2", v2);
        v("v3", v3);
        v("rot", rot);
        v("color", color);
        v("rect", rect);
        v("numbers", numbers);
        v("items", items);
        v("record", record);
        v("owned", owned);
        v("target", target);
        v("peer", peer);
        v("targets", targets);
        v("text", text);
        v("prefab", prefab);
    }

protected:
    void Awake() override {
        // Snapshots taken here reveal whether fields and references were already filled in when
        // Awake ran, which reading them later could not show.
        countAtAwake = count;
        peerSetAtAwake = static_cast<bool>(peer);
        Journal::Add(name() + ".Widget.Awake");
    }
    void Update() override { ++updates; }
    void OnDestroy() override { Journal::Add(name() + ".Widget.OnDestroy"); }
};

/// A plain component that keeps the base TypeName, so files find it by its registered name only.
class Note : public Component {
public:
    std::string note;
    template <class V>
    void Reflect(V& v) {
        v("note", note);
    }

protected:
    void Awake() override { Journal::Add(name() + ".Note.Awake"); }
};

// Call this before loading a file that names either type.
inline void RegisterTestComponents() {
    ComponentRegistry::Register<Widget>("Widget");
    ComponentRegistry::Register<Note>("Note");
}

}  // namespace engine::test
