/*
 * Exercises a registry that maps types to manager objects, some held by shared_ptr and some living
 * as components in the engine. A lookup may ask for the concrete type, a base class or an
 * interface, and a hit through a base or interface is stored as an extra entry. EntryCount makes
 * that caching visible, so many checks depend on the order of the lookups before them. The later
 * tests destroy components and check that their entries, cached ones included, stop answering.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "support/LogCapture.h"

using namespace arena;

namespace {

// Plain managers that are no components; the two levels let a lookup for BaseData be answered by a
// registered DerivedData.
struct BaseData : IBaseManager {};
struct DerivedData : BaseData {};
struct ISound {
    virtual ~ISound() = default;
};
// Two concrete types sharing ISound, so one interface lookup has two possible answers. Neither is
// registered under ISound itself.
struct SoundProbe : engine::Behaviour, IBaseManager, ISound {};
struct SecondSound : engine::Behaviour, IBaseManager, ISound {};
struct Unregistered : IBaseManager {};

class Registry : public ::testing::Test {
protected:
    // Must stay declared before gm: members are initialised in declaration order, and gm's
    // initialiser already creates an object in the engine.
    engine::Engine engine;
    GameManager* gm = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
};

}  // namespace

TEST_F(Registry, BecomesTheInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(SingletonBehaviour<GameManager>::instance(), gm);
    EXPECT_EQ(gm->gameObject()->scene(), engine.world().dontDestroyOnLoadScene());
}

TEST_F(Registry, BaseTypeLookupReturnsTheRegisteredSubclassAndCachesIt) {
    auto data = std::make_shared<DerivedData>();
    gm->AddManager(data);
    ASSERT_EQ(gm->EntryCount(), 1u);

    EXPECT_TRUE(gm->HasManager<BaseData>());
    EXPECT_EQ(gm->EntryCount(), 1u) << "HasManager must not cache";

    // The count goes from 1 (DerivedData) to 2 (plus BaseData) on this first lookup; the repeat
    // below finds the stored entry and adds nothing.
    EXPECT_EQ(gm->GetManager<BaseData>(), data.get());
    EXPECT_EQ(gm->EntryCount(), 2u) << "the base-type hit is stored under the requested type";
    EXPECT_EQ(gm->GetManager<BaseData>(), data.get());
    EXPECT_EQ(gm->EntryCount(), 2u);
    EXPECT_EQ(gm->GetManager<DerivedData>(), data.get());
}

TEST_F(Registry, InterfaceLookupFindsComponentManagersAndMarksTheirObject) {
    auto* holder = engine::GameObject::Create("Holder");
    auto* sound = holder->AddComponent<SoundProbe>();
    gm->AddManager(static_cast<IBaseManager*>(sound));
    EXPECT_EQ(holder->scene(), engine.world().dontDestroyOnLoadScene());
    // The comparison converts sound to ISound*, so it holds even though the interface part sits at
    // another address than the component.
    EXPECT_EQ(gm->GetManager<ISound>(), sound);
}

TEST_F(Registry, MissingManagerFailsWithTheFullTypeName) {
    EXPECT_FALSE(gm->HasManager<Unregistered>());
    try {
        gm->GetManager<Unregistered>();
        FAIL() << "expected a failure";
    } catch (const NotImplementedError& e) {
        // The whole message is compared, so the namespace must appear in readable form, even for a
        // type in an unnamed one.
        EXPECT_STREQ(e.what(), "Can't find requested manager (anonymous namespace)::Unregistered");
    }
    try {
        gm->GetManager<LocalizationManager>();
        FAIL() << "expected a failure";
    } catch (const NotImplementedError& e) {
        EXPECT_STREQ(e.what(), "Can't find requested manager arena::LocalizationManager");
    }
}

TEST_F(Registry, SecondManagerOfOneConcreteTypeIsRejected) {
    auto first = std::make_shared<DerivedData>();
    gm->AddManager(first);
    // The rejected call must leave the registry as it was: the first object still answers and the
    // count stays 1.
    EXPECT_THROW(gm->AddManager(std::make_shared<DerivedData>()), DuplicateKeyError);
    EXPECT_EQ(gm->GetManager<DerivedData>(), first.get());
    EXPECT_EQ(gm->EntryCount(), 1u);
}

TEST_F(Registry, AddManagerCreatesTheComponentOnTheRegistryObject) {
    auto* loc = gm->AddManager<LocalizationManager>();
    EXPECT_EQ(loc->gameObject(), gm->gameObject());
    EXPECT_EQ(gm->GetManager<LocalizationManager>(), loc);
    EXPECT_EQ(loc->GetTranslation("VimboCore.Chests.Maintenance"), "VimboCore.Chests.Maintenance");
}

TEST_F(Registry, ALaterRegistryDestroysOnlyItsComponent) {
    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<LocalizationManager>();
    EXPECT_EQ(other->AddComponent<GameManager>(), nullptr) << "the duplicate is destroyed within its creation step";
    EXPECT_EQ(other->GetComponent<GameManager>(), nullptr) << "nothing in the same frame can reach it";
    EXPECT_EQ(other->components().size(), 2u) << "Transform and LocalizationManager only";
    // Runs a frame so that a removal put off until later would show in the checks below.
    engine.Step();
    EXPECT_NE(other->GetComponent<LocalizationManager>(), nullptr) << "its object and other components stay";
    EXPECT_EQ(SingletonBehaviour<GameManager>::instance(), gm);
    EXPECT_EQ(gm->gameObject()->scene(), engine.world().dontDestroyOnLoadScene());
}

TEST_F(Registry, ADestroyedManagerComponentReadsAsAbsent) {
    auto* holder = engine::GameObject::Create("Holder");
    auto* sound = holder->AddComponent<SoundProbe>();
    gm->AddManager(static_cast<IBaseManager*>(sound));
    auto data = std::make_shared<DerivedData>();
    gm->AddManager(data);
    // Takes effect within the call, so the registry is checked without stepping the engine.
    engine::Object::DestroyImmediate(holder);
    EXPECT_FALSE(gm->HasManager<SoundProbe>());
    EXPECT_FALSE(gm->HasManager<ISound>());
    EXPECT_THROW(gm->GetManager<SoundProbe>(), NotImplementedError);
    EXPECT_THROW(gm->GetManager<ISound>(), NotImplementedError);
    // BaseData was never asked for before, so there is no cached entry and the lookup has to
    // search past the destroyed SoundProbe.
    EXPECT_EQ(gm->GetManager<BaseData>(), data.get()) << "the walk steps over the dead entry";
}

TEST_F(Registry, ADestroyedManagerLeavesNoEntryBehind) {
    auto* first = engine::GameObject::Create("First")->AddComponent<SoundProbe>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<SecondSound>();
    gm->AddManager(static_cast<IBaseManager*>(first));
    gm->AddManager(static_cast<IBaseManager*>(second));
    // Both managers match ISound; the one registered first wins, and this lookup also creates the
    // third entry.
    ASSERT_EQ(gm->GetManager<ISound>(), first);
    ASSERT_EQ(gm->EntryCount(), 3u) << "both managers and the cached interface entry";

    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(gm->EntryCount(), 1u) << "its own key and the cached key are both gone";
    EXPECT_EQ(gm->Keys(), std::vector<std::type_index>{typeid(SecondSound)});
    // HasManager and GetManager agree: the interface now leads to the next live match
    EXPECT_TRUE(gm->HasManager<ISound>());
    // Caches ISound again, now for second, which decides the answer after the replacement is
    // added.
    EXPECT_EQ(gm->GetManager<ISound>(), second);
    EXPECT_FALSE(gm->HasManager<SoundProbe>());
    EXPECT_THROW(gm->GetManager<SoundProbe>(), NotImplementedError);

    // the concrete type is free again
    auto* replacement = engine::GameObject::Create("Third")->AddComponent<SoundProbe>();
    EXPECT_NO_THROW(gm->AddManager(static_cast<IBaseManager*>(replacement)));
    EXPECT_EQ(gm->GetManager<SoundProbe>(), replacement);
    EXPECT_EQ(gm->GetManager<ISound>(), second) << "the cached interface entry is kept while its manager lives";

    // Removes second together with the ISound entry that led to it, so the next lookup searches
    // again and finds the replacement.
    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(gm->GetManager<ISound>(), replacement);
}
