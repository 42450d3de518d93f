/*
 * Checks how a RequireComponents declaration is honoured when components are added in code,
 * destroyed, or built by SceneLoader from JSON. The component types form a chain, in which Driver
 * needs Mover and Mover needs Body, while Sizer needs the abstract Shape as well as Body. Awake
 * methods write to the shared Journal or store what they find in public fields, so the tests read
 * the adding order from the component list and the waking order from the journal. The fixture
 * registers types by name and owns the engine that holds the objects.
 */
#include <gtest/gtest.h>

#include "EngineTestKit.h"
#include "engine/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/SceneLoader.h"

namespace engine::test {
namespace {

/// Journals "<Type>.Awake" and whether the siblings it needs were there at that moment.
class Body : public Behaviour {
public:
    const char* TypeName() const override { return "Body"; }

protected:
    void Awake() override { Journal::Add("Body.Awake"); }
};

// Size is pure virtual, so no plain Shape can be created; the need for one is met only by a
// derived component such as Box.
class Shape : public Component {
public:
    virtual float Size() const = 0;
    const char* TypeName() const override { return "Shape"; }
};

class Box : public Shape {
public:
    float Size() const override { return 2.0f; }
    const char* TypeName() const override { return "Box"; }
};

class Mover : public Behaviour {
public:
    using Requires = RequireComponents<Body>;
    // Set once in Awake, so a Body attached after that moment would leave it false.
    bool sawBody = false;
    const char* TypeName() const override { return "Mover"; }

protected:
    void Awake() override {
        sawBody = GetComponent<Body>() != nullptr;
        Journal::Add("Mover.Awake");
    }
};

// Pairs a need that can't be created with one that can, so a failed add shows whether the
// creatable half was left behind.
class Sizer : public Behaviour {
public:
    using Requires = RequireComponents<Shape, Body>;
    float size = 0;
    const char* TypeName() const override { return "Sizer"; }

protected:
    void Awake() override { size = GetComponent<Shape>()->Size(); }  // unchecked by contract
};

/// Needs a Mover, which in turn needs a Body.
class Driver : public Behaviour {
public:
    using Requires = RequireComponents<Mover>;
    const char* TypeName() const override { return "Driver"; }

protected:
    void Awake() override { Journal::Add("Driver.Awake"); }
};

// Declares no Requires itself; lookup through the class finds the alias inherited from Mover.
class FastMover : public Mover {
public:
    const char* TypeName() const override { return "FastMover"; }
};

// Keeps component order, which starts with the object's own Transform, so a needed type shows up
// ahead of the one it was added for.
std::vector<std::string> TypesOf(const GameObject* go) {
    std::vector<std::string> out;
    for (const auto& c : go->components()) out.push_back(c->TypeName());
    return out;
}

class Required : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        ComponentRegistry::Register<Body>("Body");
        ComponentRegistry::Register<Box>("Box");
        ComponentRegistry::Register<Mover>("Mover");
        ComponentRegistry::Register<Sizer>("Sizer");
        ComponentRegistry::Register<Driver>("Driver");
    }
    // Members are built in this order and destroyed in reverse, so the capture is in place before
    // the engine starts and outlives it. Both exist before SetUp registers the types.
    LogCapture log;
    Engine engine;
};

TEST_F(Required, AddingAComponentAddsWhatItNeedsFirstTransitivelyAndInherited) {
    GameObject* go = GameObject::Create("Car");
    auto* driver = go->AddComponent<Driver>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(TypesOf(go), (std::vector<std::string>{"Transform", "Body", "Mover", "Driver"}));
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"Body.Awake", "Mover.Awake", "Driver.Awake"}));
    EXPECT_TRUE(go->GetComponent<Mover>()->sawBody);

    // what is there already is used, not doubled; a derived type keeps its base's needs
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Body>();
    other->AddComponent<FastMover>();
    EXPECT_EQ(TypesOf(other), (std::vector<std::string>{"Transform", "Body", "FastMover"}));
    GameObject* bare = GameObject::Create("Bare");
    // No Body was added by hand here, so true means the inherited need was filled before Awake
    // ran.
    EXPECT_TRUE(bare->AddComponent<FastMover>()->sawBody);
    EXPECT_EQ(go->AddComponent<Mover>()->sawBody, true);
    EXPECT_EQ(go->GetComponents<Body>().size(), 1u);
}

TEST_F(Required, AMissingTypeThatCannotBeAddedFailsNamingObjectOwnerAndType) {
    GameObject* go = GameObject::Create("Crate");
    try {
        go->AddComponent<Sizer>();
        FAIL() << "expected MissingComponentError";
    } catch (const MissingComponentError& e) {
        std::string what = e.what();
        for (const char* part : {"Crate", "Sizer", "Shape"}) EXPECT_NE(what.find(part), std::string::npos) << what;
    }
    // The one component left is the Transform, so the needs have to be checked before the first of
    // them is added.
    EXPECT_EQ(go->components().size(), 1u) << "nothing was added, not even the Body that could have been";

    // A Box satisfies the need for Shape, so the call that threw above now succeeds and brings in
    // Body by itself.
    go->AddComponent<Box>();
    auto* sizer = go->AddComponent<Sizer>();
    ASSERT_NE(sizer, nullptr);
    EXPECT_FLOAT_EQ(sizer->size, 2.0f);
    EXPECT_NE(go->GetComponent<Body>(), nullptr);
}

TEST_F(Required, ANeededSiblingStaysUntilItsDependentGoes) {
    GameObject* go = GameObject::Create("Car");
    go->AddComponent<Mover>();
    // The handle turns false once its target is destroyed, so it can be tested after the destroy
    // calls, where a raw pointer could dangle.
    Handle<Body> body(go->GetComponent<Body>());
    Object::DestroyImmediate(body.get());
    EXPECT_TRUE(body);
    EXPECT_TRUE(log.HasError({"Can't remove Body", "Car", "Mover depends on it"}));
    Object::Destroy(body.get());
    engine.Step();
    EXPECT_TRUE(body) << "a scheduled destroy is refused the same way";

    // a second body may go, as one still stands in
    auto* spare = go->AddComponent<Body>();
    Object::DestroyImmediate(spare);
    EXPECT_EQ(go->GetComponents<Body>().size(), 1u);

    // The Mover has to go first: it holds the last need for Body, and the destroy refused earlier
    // then succeeds.
    Object::DestroyImmediate(go->GetComponent<Mover>());
    Object::DestroyImmediate(body.get());
    EXPECT_FALSE(body) << "free to go once nothing needs it";

    GameObject* whole = GameObject::Create("Whole");
    whole->AddComponent<Driver>();
    Handle<GameObject> h(whole);
    Object::DestroyImmediate(whole);
    EXPECT_FALSE(h) << "destroying the object takes everything";
}

TEST_F(Required, LoadingAddsTheMissingOnesBeforeTheirDependentOrFailsNamingFileObjectAndType) {
    Json nodes = Json::parse(R"([{"name": "Car", "children": [
        {"name": "Seat", "components": [{"type": "Driver"}]},
        {"name": "Crate", "components": [{"type": "Sizer"}, {"type": "Box"}]}]}])");
    auto roots = SceneLoader::Build(nodes, "cars.json", nullptr, true);
    ASSERT_EQ(roots.size(), 1u);
    GameObject* seat = roots[0]->transform()->Find("Seat")->gameObject();
    EXPECT_EQ(TypesOf(seat), (std::vector<std::string>{"Transform", "Body", "Mover", "Driver"}));
    // The crate contributes one line only, because Sizer and Box write nothing to the journal.
    EXPECT_EQ(Journal::lines(),
              (std::vector<std::string>{"Body.Awake", "Mover.Awake", "Driver.Awake", "Body.Awake"}))
        << "the seat's three, then the crate's body";
    GameObject* crate = roots[0]->transform()->Find("Crate")->gameObject();
    EXPECT_FLOAT_EQ(crate->GetComponent<Sizer>()->size, 2.0f) << "a sibling listed later in the file counts";
    // Body stands before Sizer because it was added for it, while Box keeps its later place from
    // the file.
    EXPECT_EQ(TypesOf(crate), (std::vector<std::string>{"Transform", "Body", "Sizer", "Box"}));

    // Taken while the first load's objects are still alive, so the later comparison shows only
    // what the failed load left.
    size_t objects = engine.world().objectCount();
    Json bad = Json::parse(R"([{"name": "Car", "children": [{"name": "Crate", "components": [{"type": "Sizer"}]}]}])");
    try {
        SceneLoader::Build(bad, "broken-cars.json", nullptr, true);
        FAIL() << "expected a load error";
    } catch (const SerializationError& e) {
        std::string what = e.what();
        for (const char* part : {"broken-cars.json", "Car/Crate", "Sizer", "Shape"})
            EXPECT_NE(what.find(part), std::string::npos) << what << " lacks " << part;
    }
    EXPECT_EQ(engine.world().objectCount(), objects) << "a failed load leaves nothing behind";
}

}  // namespace
}  // namespace engine::test
