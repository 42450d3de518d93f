/*
 * Covers finding and referring to objects: component lookups through the tree, handles whose
 * target has gone, events whose subscribers change during a raise, and layers looked up by name.
 * The probes used here also write to the shared Journal, but nothing in these tests reads it, so
 * they do without the clearing fixture.
 */
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "Probe.h"
#include "engine/Engine.h"
#include "engine/object/Event.h"
#include "engine/object/LayerMask.h"
#include "engine/object/World.h"

namespace engine::test {
namespace {

class Marker : public Component {};
class SubProbe : public Probe {};

TEST(ObjectQueries, ComponentLookupsWalkTheTreeAndSkipWhatIsGone) {
    Engine eng;
    GameObject* root = GameObject::Create("Root");
    GameObject* off = GameObject::Create("Off", root->transform());
    GameObject* deep = GameObject::Create("Deep", off->transform());
    GameObject* on = GameObject::Create("On", root->transform());
    auto* deepMarker = deep->AddComponent<Marker>();
    auto* onMarker = on->AddComponent<Marker>();
    off->SetActive(false);

    // Deep comes first in the tree but sits under the inactive Off, so the default search skips it
    // and finds the marker on On.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), onMarker);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true),
              deepMarker);  // pre-order, inactive included
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The search towards the parents begins at the object itself, so Deep gets its own transform
    // and not that of Off.
    EXPECT_EQ(deep->GetComponentInParent<Transform>(), deep->transform());
    root->AddComponent<Probe>();
    EXPECT_NE(deep->GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(deepMarker->GetComponentInParent<Marker>(), deepMarker);

    // lookups by base type find derived components
    auto* sub = on->AddComponent<SubProbe>();
    EXPECT_EQ(on->GetComponent<Probe>(), sub);
    // Marker derives from Component directly, so SubProbe is the only Behaviour on the object.
    EXPECT_EQ(on->GetComponents<Behaviour>().size(), 1u);

    Object::Destroy(onMarker);
    EXPECT_EQ(on->GetComponent<Marker>(), onMarker);
    eng.Step(1);
    EXPECT_EQ(on->GetComponent<Marker>(), nullptr);
    // Deep still has its marker, but under an inactive parent, so the default search finds none.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
}

TEST(ObjectQueries, HandlesReadAsNoneOnceTheirObjectIsGone) {
    Engine eng;
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    Handle<GameObject> hg(go);
    Handle<Probe> hp(p);
    Handle<Behaviour> hb(hp);  // converted handles share the object's life
    Handle<Object> ho(go);
    Handle<Probe> copy = hp;
    EXPECT_TRUE(hp == p);
    EXPECT_TRUE(hb == hp);
    EXPECT_EQ(hp->gameObject(), go);
    Object::DestroyImmediate(go);
    // Destroying the object also ends its component, and every handle to either must notice,
    // whether copied, converted or typed to a base class.
    for (bool alive : {static_cast<bool>(hg), static_cast<bool>(hp), static_cast<bool>(hb),
                       static_cast<bool>(ho), static_cast<bool>(copy)})
        EXPECT_FALSE(alive);
    EXPECT_TRUE(hp == nullptr);
    EXPECT_EQ(hp.get(), nullptr);
    EXPECT_TRUE(hp == Handle<Probe>());
    Handle<Probe> empty;
    EXPECT_FALSE(empty);
    Object::Destroy(hg.get());  // destroying none does nothing
    eng.Step(1);
}

TEST(ObjectQueries, EventsTolerateChangesWhileRaised) {
    Event<int> changed;
    std::vector<std::string> calls;
    int second = 0;
    changed.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        changed.Unsubscribe(second);  // removed mid-raise: not called afterwards
        // A subscriber added during a raise waits for the next one. Invoke(1) therefore logs only
        // first; Invoke(2) logs first and the one late subscriber added by then.
        changed.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = changed.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    changed.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    changed.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
    // The first subscriber plus one late subscriber from each of the two raises; second is gone.
    EXPECT_EQ(changed.SubscriberCount(), 3u);
    changed.Clear();
    EXPECT_FALSE(changed.HasSubscribers());
    changed.Invoke(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(ObjectQueries, LayersByProjectName) {
    Engine eng;
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreAll"), 13);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Ground");
    // Bits 8 and 9 give 256 + 512 = 768. The unknown name adds no bit, although NameToLayer
    // returns -1 for it.
    EXPECT_EQ(LayerMask::GetMask({"Character", "Ground", "Nothing"}), (1 << 8) | (1 << 9));
}

}  // namespace
}  // namespace engine::test
