/*
 * Builds objects from JSON nodes with SceneLoader::Build, loads templates through Resources::Load
 * and copies objects with Instantiate, then checks the resulting fields, transforms and
 * references. The fixture writes the asset files into a temporary folder and starts an engine on
 * it, so each test works in its own world. Two observations recur: the Journal shows which
 * creation steps ran, and the world's object count shows whether a failed build left something
 * behind. Faulty input is held to a SerializationError whose message leads to the file, object and
 * field. References are checked per copy, since each copy must point into itself and not into the
 * template or a sibling.
 */
#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "Widget.h"
#include "engine/Engine.h"
#include "engine/object/LayerMask.h"
#include "engine/object/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ObjectCopy.h"
#include "engine/scene/SceneLoader.h"

namespace engine::test {
namespace {

// Base fixture for the loader tests. A derived fixture or a test can write further asset files
// while the engine is running, because an asset is read when it is first loaded and not when the
// engine starts.
class SceneFiles : public JournalTest {
protected:
    // The base set-up runs first. The component types are registered before any test builds nodes,
    // because the JSON refers to them by name, such as "Widget" and "Note".
    void SetUp() override {
        JournalTest::SetUp();
        RegisterTestComponents();
        assets.Write("Texts/Hello.txt", "hello");
        // The target path starts with the template root's own name, "Thing". Tests that rename the
        // instance rely on this path still leading to the instance's own Muzzle.
        assets.Write("Prefabs/Thing.prefab.json",
                     R"({"root": {"name": "Thing", "children": [{"name": "Muzzle"}],
            "components": [{"type": "Widget", "count": 4, "label": "from template", "target": "Thing/Muzzle"},
                           {"type": "Note", "note": "template note"}]}})");
        EngineOptions options;
        options.assetsRoot = assets.path();
        engine = std::make_unique<Engine>(options);
    }
    // Ends the engine before the base fixture is torn down and while the asset folder still
    // exists, in the reverse order of SetUp.
    void TearDown() override {
        engine.reset();
        JournalTest::TearDown();
    }
    World& world() { return engine->world(); }

    // Declared before the engine, so that even without TearDown the folder would outlive it:
    // members are destroyed in reverse order of declaration.
    AssetFolder assets;
    LogCapture log;
    std::unique_ptr<Engine> engine;
};

// Gives one Widget a value of each supported kind and reads them all back. The values recorded in
// Awake, countAtAwake and peerSetAtAwake, prove the order: fields and references are complete
// before the first creation step runs.
TEST_F(SceneFiles, BuildSetsEveryKindOfFieldBeforeTheCreationSteps) {
    // Root refers forward to Child and Other, and Other refers back to Root, so the references
    // cannot be resolved in a single pass from top to bottom. Layers are given once by name
    // ("Ground") and once by number (8), to cover both forms.
    Json nodes = Json::parse(R"([
      {"name": "Root", "tag": "Player", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": [2, 2, 2],
       "components": [{"type": "Widget", "count": 3, "speed": 1.5, "flag": true, "label": "hi", "kind": 2,
                       "v2": [1, 2], "v3": [1, 2, 3], "rot": [0, 0, 90], "color": [1, 0, 0], "rect": [0, 0, 4, 5],
                       "numbers": [4, 5, 6], "items": [{"count": 2}, {"label": "b"}], "record": {"label": "r"},
                       "owned": {"count": 9}, "target": "Root/Child", "peer": "Other",
                       "targets": ["Root", "Root/Child"], "text": "Texts/Hello", "prefab": "Prefabs/Thing"}],
       "children": [{"name": "Child", "layer": 8, "active": false, "components": [{"type": "Widget", "enabled": false}]}]},
      {"name": "Other", "components": [{"type": "Widget", "peer": "Root"}, {"type": "Note", "note": "n"}]}
    ])");
    // The arguments are the nodes, the file name used in error messages, the parent (null for
    // top-level objects) and whether to run the creation steps. The roots come back in the order
    // of the file.
    auto roots = SceneLoader::Build(nodes, "inline.json", nullptr, true);
    ASSERT_EQ(roots.size(), 2u);
    GameObject* root = roots[0];
    GameObject* other = roots[1];
    auto* w = root->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 3);
    EXPECT_EQ(w->countAtAwake, 3);
    EXPECT_TRUE(w->peerSetAtAwake);  // references to objects later in the file are set before Awake
    EXPECT_FLOAT_EQ(w->speed, 1.5f);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->label, "hi");
    EXPECT_EQ(w->kind, WidgetKind::Fancy);
    EXPECT_TRUE(w->v2 == Vector2(1, 2));
    EXPECT_TRUE(w->v3 == Vector3(1, 2, 3));
    // Rotations are written as Euler angles in degrees and stored as quaternions, so the
    // comparison goes through Quaternion::Euler.
    EXPECT_TRUE(w->rot == Quaternion::Euler(0, 0, 90));
    // The JSON gives three numbers only; the missing alpha becomes 1.
    EXPECT_EQ(w->color, Color(1, 0, 0, 1));
    EXPECT_EQ(w->rect, Rect(0, 0, 4, 5));
    EXPECT_EQ(w->numbers, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(w->items.size(), 2u);
    EXPECT_EQ(w->items[0].count, 2);
    // The second item is {"label": "b"} without a count, so it keeps the default of 1 rather than
    // becoming 0 or taking over the 2 of the item before it.
    EXPECT_EQ(w->items[1].count, 1);
    EXPECT_EQ(w->items[1].label, "b");
    EXPECT_EQ(w->record.label, "r");
    ASSERT_TRUE(w->owned);
    EXPECT_EQ(w->owned->count, 9);
    GameObject* child = root->transform()->Find("Child")->gameObject();
    EXPECT_EQ(w->target.get(), child);
    // A component reference is written as the path of an object. "Other" names the GameObject, and
    // the loader picks the Widget on it because of the field's type.
    EXPECT_EQ(w->peer.get(), other->GetComponent<Widget>());
    ASSERT_EQ(w->targets.size(), 2u);
    EXPECT_EQ(w->targets[0].get(), root);
    EXPECT_EQ(w->targets[1].get(), child);
    ASSERT_TRUE(w->text);
    EXPECT_EQ(w->text->text, "hello");
    ASSERT_TRUE(w->prefab);
    EXPECT_EQ(w->prefab->resourcePath(), "Prefabs/Thing");
    // Closes the cycle: Root's peer is the Widget on Other, and that Widget's peer is the one on
    // Root.
    EXPECT_EQ(other->GetComponent<Widget>()->peer.get(), w);
    EXPECT_EQ(other->GetComponent<Note>()->note, "n");

    EXPECT_EQ(root->tag(), "Player");
    // "Ground" stands under index 9 in the TagsAndLayers.json that AssetFolder writes; changing
    // that list changes this number.
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 8);
    EXPECT_TRUE(root->transform()->localPosition() == Vector3(1, 2, 3));
    EXPECT_TRUE(root->transform()->localRotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(root->transform()->localScale() == Vector3(2, 2, 2));
    EXPECT_FALSE(child->activeSelf());
    EXPECT_FALSE(child->GetComponent<Widget>()->enabled());
    EXPECT_EQ(Journal::Count("Child.Widget.Awake"), 0u);  // inactive: no creation step yet
    EXPECT_EQ(Journal::Count("Root.Widget.Awake"), 1u);
    EXPECT_EQ(Journal::Count("Other.Note.Awake"), 1u);
    // Activation makes up for the creation step that was held back. Awake runs although the Widget
    // itself is disabled, so it depends on the object being active and not on the component's
    // enabled flag.
    child->SetActive(true);
    EXPECT_EQ(Journal::Count("Child.Widget.Awake"), 1u);
    EXPECT_TRUE(log.errors().empty());
}

// Passing false as the last argument builds the objects but leaves them asleep until the caller
// runs AwakeTree. The fields are set by then, so a caller can still adjust the tree before
// anything reacts to it.
TEST_F(SceneFiles, BuildUnderAParentWithoutCreationSteps) {
    GameObject* holder = GameObject::Create("Holder");
    auto roots =
        SceneLoader::Build(Json::parse(R"([{"name": "A", "components": [{"type": "Widget"}]}])"),
                           "x.json", holder->transform(), false);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->transform()->parent(), holder->transform());
    EXPECT_EQ(Journal::Count("A.Widget.Awake"), 0u);
    // A whole step passes with the object in the world but not awoken, which shows that the update
    // loop leaves it out as well.
    engine->Step(1);
    EXPECT_EQ(roots[0]->GetComponent<Widget>()->updates, 0);  // not awoken: not updated either
    roots[0]->AwakeTree();
    EXPECT_EQ(Journal::Count("A.Widget.Awake"), 1u);
}

// Each case puts one fault into an otherwise valid file. Build must behave as all or nothing: it
// throws, the world is as large as before and no component has noticed the attempt.
TEST_F(SceneFiles, AFaultyFileNamesFileObjectAndFieldAndLeavesNothingBehind) {
    struct Case {
        const char* label;
        const char* faultyNode;  // placed as a child of "Holder", after a valid sibling
        // Each of these texts must occur somewhere in the message. The order and the wording
        // around them are left open, so messages can be rephrased without touching the table.
        std::vector<std::string> mentions;
    };
    // Objects are named by their path from the root ("Holder/Bad") and fields by component, member
    // and zero-based index: in "targets": ["Holder", "No"] the second entry is at fault, hence
    // "Widget.targets[1]". Where the name itself is faulty there is no path for the object, so
    // only its parent "Holder" is expected. "Holder/Ok" does exist but has no Widget, which must
    // fail just like a missing path.
    const Case cases[] = {
        {"unknown component",
         R"({"name": "Bad", "components": [{"type": "Nope"}]})",
         {"Holder/Bad", "Nope"}},
        {"component without type",
         R"({"name": "Bad", "components": [{"count": 1}]})",
         {"Holder/Bad", "type"}},
        {"unknown field",
         R"({"name": "Bad", "components": [{"type": "Widget", "bogus": 1}]})",
         {"Holder/Bad", "Widget.bogus"}},
        {"wrong value type",
         R"({"name": "Bad", "components": [{"type": "Widget", "count": "three"}]})",
         {"Holder/Bad", "Widget.count"}},
        {"nested wrong type",
         R"({"name": "Bad", "components": [{"type": "Widget", "items": [{"count": []}]}]})",
         {"Holder/Bad", "Widget.items[0].count"}},
        {"unknown field in a record",
         R"({"name": "Bad", "components": [{"type": "Widget", "record": {"x": 1}}]})",
         {"Holder/Bad", "Widget.record.x"}},
        {"unknown layer",
         R"({"name": "Bad", "layer": "Nowhere"})",
         {"Holder/Bad", "layer", "Nowhere"}},
        {"layer out of range", R"({"name": "Bad", "layer": 40})", {"Holder/Bad", "layer"}},
        {"bad object path",
         R"({"name": "Bad", "components": [{"type": "Widget", "target": "Holder/Missing"}]})",
         {"Holder/Bad", "Widget.target", "Holder/Missing"}},
        {"path without the component",
         R"({"name": "Bad", "components": [{"type": "Widget", "peer": "Holder/Ok"}]})",
         {"Holder/Bad", "Widget.peer", "Holder/Ok"}},
        {"bad path in a list",
         R"({"name": "Bad", "components": [{"type": "Widget", "targets": ["Holder", "No"]}]})",
         {"Holder/Bad", "Widget.targets[1]", "No"}},
        {"unknown asset",
         R"({"name": "Bad", "components": [{"type": "Widget", "text": "Texts/Missing"}]})",
         {"Holder/Bad", "Widget.text", "Texts/Missing"}},
        {"unknown node member", R"({"name": "Bad", "colour": 1})", {"Holder/Bad", "colour"}},
        {"disabled plain component",
         R"({"name": "Bad", "components": [{"type": "Note", "enabled": false}]})",
         {"Holder/Bad", "Note.enabled"}},
        {"unknown template",
         R"({"name": "Bad", "template": "Prefabs/Missing"})",
         {"Holder/Bad", "Prefabs/Missing"}},
        {"bad position", R"({"name": "Bad", "position": [1, 2]})", {"Holder/Bad", "position"}},
        {"bad name", R"({"name": 5})", {"Holder", "name"}},
        {"tag outside the project's list", R"({"name": "Bad", "tag": "Playr"})", {"Holder/Bad", "tag", "Playr"}},
        {"tag that is not a name", R"({"name": "Bad", "tag": 3})", {"Holder/Bad", "tag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The journal is emptied per case, so that the check at the end of the loop body speaks
        // for this case alone.
        Journal::Clear();
        size_t objectsBefore = world().objectCount();
        size_t behavioursBefore = world().behaviours().size();
        // "Fine" and "Holder" are valid and carry Widgets. If Build kept the good part of a file
        // or woke objects before checking all of it, they would show up in the counts or in the
        // journal. The brackets added at the end close the children list, Holder and the array.
        std::string text = std::string(R"([{"name": "Fine", "components": [{"type": "Widget"}]},
            {"name": "Holder", "components": [{"type": "Widget"}], "children": [{"name": "Ok"}, )") +
                           c.faultyNode + "]}]";
        try {
            SceneLoader::Build(Json::parse(text), "levels/faulty.json", nullptr, true);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run. The same holds for the other loops over faulty input.
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("levels/faulty.json"), std::string::npos) << message;
            for (const auto& m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos) << m << " in " << message;
        }
        EXPECT_EQ(world().objectCount(), objectsBefore);
        engine->Step(1);  // compacts the update list
        // Read only after the step: until the update list is compacted it may still hold entries
        // of removed behaviours, and its size would not be comparable.
        EXPECT_EQ(world().behaviours().size(), behavioursBefore);
        EXPECT_TRUE(Journal::lines().empty())
            << Journal::lines().front();  // nothing awoke, nothing was destroyed
    }
}

// Covers loading a template and the three ways to place it: under a parent, at a position and
// rotation under a parent, and at a position and rotation without one.
TEST_F(SceneFiles, TemplatesLoadOnceAndInstantiateWithTheirOwnReferences) {
    auto prefab = Resources::Load<Prefab>("Prefabs/Thing");
    ASSERT_TRUE(prefab);
    // A second load returns the same shared object, so the file is not turned into a second
    // template.
    EXPECT_EQ(Resources::Load<Prefab>("Prefabs/Thing"), prefab);
    // Taken after the load, so the later sum counts only what this test creates, whatever the
    // loaded template itself adds to the world.
    size_t objectsAfterLoad = world().objectCount();

    Transform* parent = GameObject::Create("Parent")->transform();
    // The parent is moved, turned and scaled so that local and world values differ. With a parent
    // at the origin, a mix-up of the two would go unnoticed.
    parent->set_position({10, 0, 0});
    parent->set_rotation(Quaternion::Euler(0, 90, 0));
    parent->set_localScale({2, 2, 2});
    GameObject* a = Instantiate(*prefab, parent);
    // Position and rotation are world values even when a parent is given: the copy ends up at (1,
    // 2, 3) and not at that offset from (10, 0, 0).
    GameObject* b = Instantiate(*prefab, Vector3(1, 2, 3), Quaternion::Euler(0, 45, 0), parent);
    GameObject* c = Instantiate(*prefab, Vector3(-1, 0, 0), Quaternion::identity());
    // One object for Parent plus three copies of two objects each, Thing and Muzzle: 7 more than
    // after the load.
    EXPECT_EQ(world().objectCount(), objectsAfterLoad + 1 + 3 * 2);
    EXPECT_EQ(a->transform()->parent(), parent);
    // Without a given position the template's local position is kept. It is zero here, so the copy
    // sits exactly on the parent.
    EXPECT_TRUE(a->transform()->position() == Vector3(10, 0, 0));
    EXPECT_EQ(b->transform()->parent(), parent);
    EXPECT_TRUE(b->transform()->position() == Vector3(1, 2, 3));
    EXPECT_TRUE(b->transform()->rotation() == Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_TRUE(c->transform()->position() == Vector3(-1, 0, 0));
    for (GameObject* go : {a, b, c}) {
        auto* w = go->GetComponent<Widget>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->countAtAwake, 4);
        EXPECT_EQ(w->label, "from template");
        // The copies share one template but not its references: each target leads to the Muzzle
        // below the same copy.
        EXPECT_EQ(w->target.get(), go->transform()->Find("Muzzle")->gameObject());
    }
    // The journal has not been cleared since the start of the test, so three entries for three
    // copies also prove that loading the template ran no creation step.
    EXPECT_EQ(Journal::Count("Thing.Widget.Awake"), 3u);
}

// A node with "template" starts from the template's fields and then applies its own. Entries in
// "components" edit the existing components here; fields they leave out keep the template's value.
TEST_F(SceneFiles, TemplateInstancesInAFileOverrideFields) {
    Json nodes = Json::parse(R"([{"name": "Level", "children": [
        {"template": "Prefabs/Thing", "name": "Copy", "position": [5, 0, 0],
         "components": [{"type": "Widget", "count": 11, "peer": "Level/Other"}, {"type": "Note", "note": "changed"}]},
        {"name": "Other", "components": [{"type": "Widget"}]}]}])");
    auto roots = SceneLoader::Build(nodes, "level.json", nullptr, true);
    GameObject* copy = roots[0]->transform()->Find("Copy")->gameObject();
    auto* w = copy->GetComponent<Widget>();
    EXPECT_EQ(w->count, 11);
    // The override is in place before Awake, so a component never sees the template's 4 first.
    EXPECT_EQ(w->countAtAwake, 11);
    EXPECT_EQ(w->label, "from template");
    // The template wrote "Thing/Muzzle" and the instance is called "Copy". The reference still
    // holds because it belongs to the template and is resolved within the instance.
    EXPECT_EQ(w->target.get(), copy->transform()->Find("Muzzle")->gameObject());
    // This path comes from the override, so it is resolved in the level file, where "Level/Other"
    // lies outside the instance.
    EXPECT_EQ(w->peer.get(),
              roots[0]->transform()->Find("Other")->gameObject()->GetComponent<Widget>());
    EXPECT_EQ(copy->GetComponent<Note>()->note, "changed");
    EXPECT_TRUE(copy->transform()->localPosition() == Vector3(5, 0, 0));
    EXPECT_EQ(Journal::Count("Copy.Widget.Awake"), 1u);

    // Counted with the level already built, so a failed build must remove its own objects and
    // leave the level's alone.
    size_t before = world().objectCount();
    // The three faults are an override path that leads nowhere, a second Widget entry for an
    // object that has only one, and a value of the wrong type.
    for (
        const char* faulty : {
            R"([{"template": "Prefabs/Thing", "overrides": [{"path": "Nope"}]}])",
            R"([{"template": "Prefabs/Thing", "components": [{"type": "Widget"}, {"type": "Widget"}]}])",
            R"([{"template": "Prefabs/Thing", "components": [{"type": "Widget", "count": "x"}]}])",
        }) {
        SCOPED_TRACE(faulty);
        EXPECT_THROW(SceneLoader::Build(Json::parse(faulty), "x.json", nullptr, true),
                     SerializationError);
        EXPECT_EQ(world().objectCount(), before);
    }
}

// Instantiate also accepts an object built from a file. It copies the node the object came from
// and not its present state, so run-time changes do not leak into copies.
TEST_F(SceneFiles, AnyObjectOfAFileIsCopiedFromItsOwnNode) {
    Json nodes = Json::parse(R"([{"name": "Level", "children": [
        {"name": "Row", "active": false, "components": [{"type": "Widget", "count": 3}],
         "children": [{"name": "Label", "components": [{"type": "Note", "note": "row"}]}]},
        {"template": "Prefabs/Thing", "name": "Copy", "components": [{"type": "Widget", "count": 11}]}]}])");
    GameObject* level = SceneLoader::Build(nodes, "level.json", nullptr, true).front();
    GameObject* row = level->transform()->Find("Row")->gameObject();
    row->GetComponent<Widget>()->count = 99;  // changed at run time: not copied

    GameObject* rowCopy = Instantiate(*row, level->transform());
    EXPECT_EQ(rowCopy->name(), "Row");
    EXPECT_FALSE(rowCopy->activeSelf()) << "as the node has it";
    // The node says 3 and the live object says 99; the copy gets 3.
    EXPECT_EQ(rowCopy->GetComponent<Widget>()->count, 3);
    ASSERT_NE(rowCopy->transform()->Find("Label"), nullptr);
    EXPECT_EQ(rowCopy->transform()->Find("Label")->gameObject()->GetComponent<Note>()->note, "row");
    EXPECT_EQ(rowCopy->transform()->parent(), level->transform());

    // The node of this object is itself a template instance, so a copy has to apply the template
    // first and the overrides after it.
    GameObject* instanceCopy = Instantiate(*level->transform()->Find("Copy")->gameObject());
    auto* w = instanceCopy->GetComponent<Widget>();
    EXPECT_EQ(w->count, 11) << "a template instance is copied with its overrides";
    EXPECT_EQ(w->target.get(), instanceCopy->transform()->Find("Muzzle")->gameObject()) << "its own references";
}

// Adds three templates that build on each other: Pad contains an instance of Joystick, and the
// root of BigPad is an instance of Pad. Values can therefore come from three files, and the outer
// file has the last word.
class TemplateVariants : public SceneFiles {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        // Knob refers to Base, its later sibling, under the root name "Joystick". Pad renames this
        // instance to "Stick", so the reference has to survive both the nesting and the new name.
        assets.Write("Prefabs/Joystick.prefab.json", R"({"root": {"name": "Joystick", "children": [
            {"name": "Knob", "components": [{"type": "Widget", "count": 1, "target": "Joystick/Base"}]},
            {"name": "Base", "components": [{"type": "Note", "note": "base"}]}]}})");
        // a template that uses another one and edits an object inside it
        assets.Write("Prefabs/Pad.prefab.json", R"({"root": {"name": "Pad", "children": [
            {"template": "Prefabs/Joystick", "name": "Stick",
             "overrides": [{"path": "Knob", "type": "Widget", "count": 5, "peer": "Pad/Stick/Knob"}]}]}})");
        // a variant: its root is an instance of Pad, reaching two levels down
        assets.Write("Prefabs/BigPad.prefab.json", R"({"root": {"template": "Prefabs/Pad", "name": "BigPad",
            "overrides": [
              {"path": "Stick/Knob", "type": "Widget", "label": "big"},
              {"path": "Stick/Base", "active": false, "tag": "Player", "position": [1, 2, 3],
               "addComponents": [{"type": "Widget", "count": 7}], "children": [{"name": "Glow"}]}],
            "addComponents": [{"type": "Note", "note": "added"}],
            "children": [{"name": "Extra", "components": [{"type": "Widget", "target": "BigPad/Stick/Knob"}]}]}})");
    }
};

// Follows one object, Knob, through all levels, then checks what BigPad adds: components, children
// and settings on objects deep inside. References from outside must reach into the finished
// instance.
TEST_F(TemplateVariants, VariantsNestAddAndOverrideObjectsInside) {
    // The last node has no name and so takes that of its template root, "Pad". This is what makes
    // the path "Pad/Stick/Knob" in User's targets valid.
    auto roots = SceneLoader::Build(Json::parse(R"([
        {"name": "Canvas", "children": [{"template": "Prefabs/BigPad", "name": "Joystick"}]},
        {"name": "User", "components": [{"type": "Widget", "target": "Canvas/Joystick/Stick/Knob",
                                          "targets": ["Canvas/Joystick/Extra", "Canvas/Joystick/Stick/Base/Glow",
                                                      "Pad/Stick/Knob"]}]},
        {"template": "Prefabs/Pad"}])"),
                                    "scene.json", nullptr, true);
    ASSERT_EQ(roots.size(), 3u);
    GameObject* pad = roots[0]->transform()->Find("Joystick")->gameObject();
    GameObject* stick = pad->transform()->Find("Stick")->gameObject();
    GameObject* knob = stick->transform()->Find("Knob")->gameObject();
    GameObject* base = stick->transform()->Find("Base")->gameObject();

    auto* kw = knob->GetComponent<Widget>();
    ASSERT_NE(kw, nullptr);
    // Joystick sets count to 1 and Pad overrides it with 5. BigPad's override of the same Widget
    // sets only the label, so the 5 stays.
    EXPECT_EQ(kw->count, 5) << "the nesting template's override";
    EXPECT_EQ(kw->countAtAwake, 5);
    EXPECT_EQ(kw->label, "big") << "the variant's override";
    EXPECT_EQ(kw->target.get(), base) << "the innermost template's own reference";
    EXPECT_EQ(kw->peer.get(), kw) << "a reference written in an override resolves in its file";
    EXPECT_EQ(Journal::Count("Knob.Widget.Awake"), 2u);  // this instance and the unnamed one

    EXPECT_FALSE(base->activeSelf());
    EXPECT_EQ(base->tag(), "Player");
    EXPECT_TRUE(base->transform()->localPosition() == Vector3(1, 2, 3));
    EXPECT_EQ(base->GetComponent<Note>()->note, "base");
    // "addComponents" puts a new Widget next to the Note that Base already had. A plain override
    // with "type" would fail here, because it edits a component and Base has no Widget in its
    // template.
    ASSERT_NE(base->GetComponent<Widget>(), nullptr);
    EXPECT_EQ(base->GetComponent<Widget>()->count, 7);
    ASSERT_NE(base->transform()->Find("Glow"), nullptr);

    ASSERT_NE(pad->GetComponent<Note>(), nullptr);
    EXPECT_EQ(pad->GetComponent<Note>()->note, "added");
    GameObject* extra = pad->transform()->Find("Extra")->gameObject();
    EXPECT_EQ(extra->GetComponent<Widget>()->target.get(), knob);

    auto* user = roots[1]->GetComponent<Widget>();
    // A path from the scene file runs through instance names at every level: Joystick is the
    // scene's name for BigPad, Stick is Pad's name for the inner template.
    EXPECT_EQ(user->target.get(), knob);
    ASSERT_EQ(user->targets.size(), 3u);
    EXPECT_EQ(user->targets[0].get(), extra);
    EXPECT_EQ(user->targets[1].get(), base->transform()->Find("Glow")->gameObject());
    EXPECT_EQ(user->targets[2].get(), roots[2]->transform()->Find("Stick")->transform()->Find("Knob")->gameObject())
        << "an unnamed instance is reached by its template root's name";

    // the templates themselves are unchanged by what their instances did
    GameObject* plain = Instantiate(*Resources::Load<Prefab>("Prefabs/Joystick"));
    // A fresh copy of the innermost template still has count 1 and an active Base, although the
    // instances above had 5 and an inactive one: overrides change the instance only.
    EXPECT_EQ(plain->transform()->Find("Knob")->gameObject()->GetComponent<Widget>()->count, 1);
    EXPECT_TRUE(plain->transform()->Find("Base")->gameObject()->activeSelf());
    EXPECT_TRUE(log.errors().empty());
}

// Faults in overrides are located by their index in the list, such as "overrides[0].path". Once
// the entry has found its component, a faulty field is named by object and component instead, such
// as "Widget.cuont" at "Pad/Stick/Knob".
TEST_F(TemplateVariants, UnknownPathsAndFaultyOverridesNameFileAndField) {
    struct Case {
        const char* label;
        const char* nodes;
        std::vector<std::string> mentions;
    };
    // Several entries of one type on the same path address the object's components of that type in
    // turn. Knob has one Widget, so the first entry uses it up and the second fails with "no
    // further Widget" at overrides[1]. Inner objects cannot be renamed, and "overrides" is refused
    // on a node without a template.
    const Case cases[] = {
        {"override path not in the template",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick/Knobb", "type": "Widget"}]}])",
         {"Pad: field 'overrides[0].path'", "Stick/Knobb", "Prefabs/Pad"}},
        {"override path past a leaf",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick/Knob/Deeper", "active": false}]}])",
         {"overrides[0].path", "Stick/Knob/Deeper"}},
        {"override without a path",
         R"([{"template": "Prefabs/Pad", "overrides": [{"type": "Widget"}]}])",
         {"overrides[0].path"}},
        {"override of a component the object lacks",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick/Base", "type": "Widget"}]}])",
         {"overrides[0].type", "Stick/Base", "no Widget"}},
        {"second override of a single component",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick/Knob", "type": "Widget"},
                                                     {"path": "Stick/Knob", "type": "Widget"}]}])",
         {"overrides[1].type", "no further Widget"}},
        {"unknown component type in an override",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick", "type": "Nope"}]}])",
         {"overrides[0].type", "Nope"}},
        {"unknown field in an override",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick/Knob", "type": "Widget", "cuont": 1}]}])",
         {"Pad/Stick/Knob", "Widget.cuont"}},
        {"unknown member of an object override",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick", "colour": 1}]}])",
         {"overrides[0].colour"}},
        {"renaming an object inside",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick", "name": "Lever"}]}])",
         {"overrides[0].name"}},
        {"tag outside the list in an override",
         R"([{"template": "Prefabs/Pad", "overrides": [{"path": "Stick", "tag": "Playr"}]}])",
         {"Pad/Stick", "overrides[0].tag", "Playr"}},
        {"overrides on a plain object",
         R"([{"name": "Plain", "overrides": []}])",
         {"Plain", "overrides"}},
        {"reference to a path inside an instance that is not there",
         R"([{"template": "Prefabs/Pad", "name": "P"},
             {"name": "U", "components": [{"type": "Widget", "target": "P/Stick/Knob/Nope"}]}])",
         {"U: field 'Widget.target'", "P/Stick/Knob/Nope"}},
        {"faulty child added to an instance",
         R"([{"template": "Prefabs/Pad", "children": [{"name": "C", "components": [{"type": "Nope"}]}]}])",
         {"Pad/C", "Nope"}},
        {"added component with a bad field",
         R"([{"template": "Prefabs/Pad", "addComponents": [{"type": "Widget", "count": "x"}]}])",
         {"Pad", "Widget.count"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        size_t before = world().objectCount();
        try {
            SceneLoader::Build(Json::parse(c.nodes), "levels/variant.json", nullptr, true);
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& e) {
            std::string message = e.what();
            // rfind with start position 0 can match only at the beginning, so this demands that
            // the message opens with the file name.
            EXPECT_EQ(message.rfind("levels/variant.json: ", 0), 0u) << message;
            for (const auto& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << m << " in " << message;
        }
        EXPECT_EQ(world().objectCount(), before);
    }

    // the same faults inside a template file fail when the template loads, naming that file
    assets.Write("Prefabs/BadVariant.prefab.json",
                 R"({"root": {"template": "Prefabs/Pad", "overrides": [{"path": "Nope", "active": false}]}})");
    try {
        Resources::Load<Prefab>("Prefabs/BadVariant");
        ADD_FAILURE() << "loaded";
    } catch (const SerializationError& e) {
        std::string message = e.what();
        // The faulty root has no name of its own, so the message calls it "Pad" after the template
        // it uses, while the file named is the variant that contains the fault.
        EXPECT_NE(message.find("BadVariant.prefab.json: Pad: field 'overrides[0].path'"), std::string::npos)
            << message;
    }
}

/// Destroys the object it names as soon as it is created.
class Destroyer : public Behaviour {
public:
    // Filled from the JSON by path like any other reference, and therefore already valid when
    // Awake uses it.
    Handle<GameObject> victim;
    template <class V>
    void Reflect(V& v) {
        // The loader sets fields through this visitor; a member that is not listed here would be
        // rejected as an unknown field.
        v("victim", victim);
    }

protected:
    // Takes effect at once, in the middle of Build's pass over the creation steps, with other
    // objects of the file still waiting for theirs.
    void Awake() override { Object::DestroyImmediate(victim.get()); }
};

/// A subclass of a registered type, registered under its own name.
class FancyWidget : public Widget {};

// Build has to cope with objects vanishing while it wakes the rest. A removes B together with its
// child B1, and C removes itself before its own Widget has had its turn.
TEST_F(SceneFiles, CreationStepsMayDestroyObjectsOfTheSameFile) {
    ComponentRegistry::Register<Destroyer>("Destroyer");
    size_t before = world().objectCount();
    auto roots = SceneLoader::Build(Json::parse(R"([
        {"name": "A", "components": [{"type": "Destroyer", "victim": "B"}]},
        {"name": "B", "components": [{"type": "Widget"}], "children": [{"name": "B1"}]},
        {"name": "C", "components": [{"type": "Destroyer", "victim": "C"}, {"type": "Widget"}]}])"),
                                    "x.json", nullptr, true);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_NE(roots[0], nullptr);
    // The result keeps one entry per root node, so positions still match the file; the entry of a
    // destroyed root is null. Callers must check an entry before using it.
    EXPECT_EQ(roots[1], nullptr);
    EXPECT_EQ(roots[2], nullptr);
    // Of the four objects in the file only A remains: B, B1 and C are gone.
    EXPECT_EQ(world().objectCount(), before + 1);
    EXPECT_TRUE(
        Journal::lines().empty());  // B and C's widgets never woke, so never had a destroy step
}

// Settings on the instance node win over those of the template root, and settings it leaves out
// are taken from the template.
TEST_F(SceneFiles, InstanceSettingsOverrideTheTemplateRoot) {
    assets.Write(
        "Prefabs/Dormant.prefab.json",
        R"({"root": {"name": "D", "active": false, "components": [{"type": "Widget", "count": 1}]}})");
    auto roots = SceneLoader::Build(
        Json::parse(R"([{"template": "Prefabs/Dormant", "active": true, "tag": "Player"},
                                                    {"template": "Prefabs/Dormant", "name": "Sleeper"}])"),
        "x.json", nullptr, true);
    EXPECT_TRUE(roots[0]->activeSelf());
    EXPECT_EQ(roots[0]->tag(), "Player");
    // The first instance is active by its own setting, so it wakes. It has no name in the file and
    // is logged under the template's name "D".
    EXPECT_EQ(Journal::Count("D.Widget.Awake"), 1u);
    EXPECT_FALSE(roots[1]->activeSelf());
    // The second instance changes only the name. It inherits "active": false, so its creation step
    // stays pending.
    EXPECT_EQ(Journal::Count("Sleeper.Widget.Awake"), 0u);

    // an override by a base type reaches a component of a derived type
    ComponentRegistry::Register<FancyWidget>("FancyWidget");
    assets.Write("Prefabs/Fancy.prefab.json",
                 R"({"root": {"name": "F", "components": [{"type": "FancyWidget"}]}})");
    auto fancy = SceneLoader::Build(
        Json::parse(
            R"([{"template": "Prefabs/Fancy", "components": [{"type": "Widget", "count": 8}]}])"),
        "x.json", nullptr, true);
    auto* w = fancy[0]->GetComponent<Widget>();
    // The component is still a FancyWidget, so the "Widget" entry edited the existing one and did
    // not replace it with a plain Widget.
    ASSERT_NE(dynamic_cast<FancyWidget*>(w), nullptr);
    EXPECT_EQ(w->count, 8);
}

// A template is checked as a whole when it is loaded, not when it is first instantiated. A
// rejected one leaves no objects in the world.
TEST_F(SceneFiles, AFaultyTemplateIsRejectedWhenLoaded) {
    struct Case {
        const char* path;
        const char* text;
        const char* mention;
    };
    // Loop uses itself directly; PingA and PingB use each other. Both cycles must end in an error
    // instead of endless loading.
    const Case cases[] = {
        {"Prefabs/BadField",
         R"({"root": {"name": "X", "components": [{"type": "Widget", "nope": 1}]}})",
         "Widget.nope"},
        {"Prefabs/BadJson", R"({"root": )", "BadJson.prefab.json"},
        {"Prefabs/BadTag", R"({"root": {"name": "X", "children": [{"name": "Y", "tag": "Playr"}]}})", "X/Y: field 'tag': unknown tag 'Playr'"},
        {"Prefabs/NoRoot", R"({"objects": []})", "root"},
        {"Prefabs/Loop", R"({"root": {"template": "Prefabs/Loop"}})", "Loop.prefab.json"},
        {"Prefabs/PingA", R"({"root": {"name": "A", "children": [{"template": "Prefabs/PingB"}]}})",
         "PingA"},
    };
    // Written before the loop because the PingA case needs it on disk: the cycle is only found
    // once PingB has been opened and asks for PingA again.
    assets.Write("Prefabs/PingB.prefab.json",
                 R"({"root": {"name": "B", "children": [{"template": "Prefabs/PingA"}]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Resource paths are given without an ending; the file on disk carries ".prefab.json".
        assets.Write(std::string(c.path) + ".prefab.json", c.text);
        size_t before = world().objectCount();
        try {
            Resources::Load<Prefab>(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
        }
        EXPECT_EQ(world().objectCount(), before);
    }
    // Checked once for all cases, since the journal is not cleared in between: no rejected
    // template may have run a creation step.
    EXPECT_TRUE(Journal::lines().empty());
}

// A path that leads to no usable file gives null, in contrast to a file with faulty content, which
// throws. Callers therefore have to check the result of Load.
TEST_F(SceneFiles, ResourcePathsStayInsideTheAssetFolder) {
    assets.Write("Texts/Other.json", "{}");
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Absent"), nullptr);
    // Hello exists only as a .txt file, and the requested type decides which endings are
    // considered.
    EXPECT_EQ(Resources::Load<Prefab>("Texts/Hello"), nullptr);  // wrong kind of file
    EXPECT_EQ(Resources::Load<TextAsset>(""), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../Texts/Hello"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("/etc/hostname"), nullptr);
    auto hello = Resources::Load<TextAsset>("Texts/Hello");
    ASSERT_TRUE(hello);
    // The asset's name is the last part of the path, without folder or ending.
    EXPECT_EQ(hello->name(), "Hello");
    // A TextAsset can come from a .json file as well as from a .txt file; the content is handed
    // over as plain text, without being parsed.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Other")->text, "{}");
}

// Uses no fixture, because the fixture would already have an engine running on a temporary folder.
TEST(Resources, AnEngineWithoutAnAssetFolderUsesTheBuildsOne) {
    {
        // The folder is declared before the engine, so the engine is destroyed first. The block
        // ends both before the second engine starts, which must then find its own root and not the
        // earlier one.
        AssetFolder temp;
        EngineOptions options;
        options.assetsRoot = temp.path();
        Engine eng(options);
        EXPECT_EQ(Resources::root(), temp.path());
    }
    Engine eng;
    EXPECT_EQ(Resources::root(), std::filesystem::path(STACKARENA_ASSETS_DIR));
    // The layer names are also available with the default root, so the build's asset folder has to
    // list "Character" as layer 8.
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 8);
}

}  // namespace
}  // namespace engine::test
