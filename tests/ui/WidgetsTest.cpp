/*
 * Checks the game's interface widgets against a real engine instead of mocks. A shared rig starts
 * the engine, registers the component types and fills a manager registry with a small catalogue
 * and an empty profile. The tests then build objects from JSON or by hand, change the data or the
 * profile, and look at the resulting object tree, texts and anchors. Where a widget reacts per
 * frame, the engine has to be stepped before the result can be read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameObjectUtils.h"
#include "data/DynamicDataContainer.h"
#include "data/StaticDataContainer.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "ui/CanvasSafeAreaResizer.h"
#include "ui/GifImage.h"
#include "ui/ResourceCounter.h"
#include "ui/SimpleList.h"
#include "ui/TweenEffects.h"
#include "ui/UserItemDataRenderer.h"
#include "ui/WindowComponents.h"

namespace arena {
namespace {

using namespace engine;

const char* const DATA = R"js({"type": "StaticDataContainer", "fields": {
    "ResourcesStatic": [{"Ident": "gems", "Type": "Hard"}, {"Ident": "stars", "Type": "Soft"}]}})js";

/// A registry with the catalogue and the profile, and the widgets registered for files.
struct WidgetRig {
    // Declared first, so the engine exists before the constructor body creates objects in it and
    // is destroyed after the other members.
    Engine engine;
    GameManager* registry = nullptr;
    // The registry gets this same object, so a change made through God() is what the widgets see.
    std::shared_ptr<DynamicDataContainer> root = std::make_shared<DynamicDataContainer>();

    // Types must be registered before any JSON naming them is read: the catalogue is loaded a few
    // lines below, the widgets later in Build.
    WidgetRig() {
        RegisterWindowComponents();
        DataAsset::Register<StaticDataContainer>("StaticDataContainer");
        registry = GameObject::Create("GM")->AddComponent<GameManager>();
        registry->AddManager(
            std::static_pointer_cast<IBaseManager>(std::dynamic_pointer_cast<StaticDataContainer>(
                DataAsset::LoadText(DATA, "widgets.asset.json"))));
        registry->AddManager(std::static_pointer_cast<IBaseManager>(root));
    }
    UserData& God() { return root->God(); }
    // Hands back the first root object alone. Although static, it needs a live rig, whose
    // constructor registers the component types and provides the engine.
    static GameObject* Build(const std::string& json) {
        return SceneLoader::Build(Json::parse(json), "widgets.json", nullptr, true).front();
    }
};

// a list with a hidden row (an item renderer with an icon and a count) and a hidden delimiter
const char* const LIST = R"([{"name": "List",
    "components": [{"type": "SimpleList", "ListItemPrefab": "List/Row", "ListDelimiterPrefab": "List/Line"}],
    "children": [
      {"name": "Row", "components": [{"type": "UserItemDataRenderer"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "Sprites/Circle"}]},
        {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "-"}]}]},
      {"name": "Line"}]}])";

std::shared_ptr<UserItemData> Item(const std::string& ident, int amount) {
    return std::make_shared<UserItemData>(ChestPartItemType::Resource, ident, amount);
}

std::shared_ptr<ListCollection> Items(std::vector<std::shared_ptr<UserItemData>> items) {
    auto list = std::make_shared<ListCollection>();
    for (auto& item : items) list->emplace_back(item);
    return list;
}

/// The list's live rows and delimiters in child order: "Row <count>" or "Line".
std::vector<std::string> Shown(GameObject* list) {
    std::vector<std::string> out;
    for (Transform* child : list->transform()->children()) {
        GameObject* go = child->gameObject();
        // The hidden templates are children too, and replaced rows stay children until the frame
        // ends; neither counts as shown.
        if (go->IsDestroyed() || !go->activeSelf()) continue;
        if (go->name() == "Line") {
            out.push_back("Line");
        } else {
            // Whatever is not named "Line" is taken for a row, so it must have a "Count"
            // descendant with a Text.
            Transform* count = GameObjectUtils::FindDescendentTransform(child, "Count");
            out.push_back("Row " + count->gameObject()->GetComponent<Text>()->text());
        }
    }
    return out;
}

TEST(SimpleListRows, OneRowPerElementWithADelimiterBetweenEveryTwo) {
    struct Case {
        std::vector<int> amounts;
        std::vector<std::string> expected;
    };
    // A list of n elements shows n - 1 delimiters: three amounts give five entries, one gives a
    // bare row, and none gives nothing.
    const Case cases[] = {
        {{5, 7, 9}, {"Row 5", "Line", "Row 7", "Line", "Row 9"}},
        {{4}, {"Row 4"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amounts.size());
        // A new engine for each case, so no rows carry over from the one before.
        WidgetRig rig;
        GameObject* go = WidgetRig::Build(LIST);
        auto* list = go->GetComponent<SimpleList>();
        EXPECT_FALSE(list->ListItemPrefab->activeSelf())
            << "the templates hide when the list is created";
        EXPECT_FALSE(list->ListDelimiterPrefab->activeSelf());
        std::vector<std::shared_ptr<UserItemData>> items;
        for (int a : c.amounts) items.push_back(Item("gems", a));
        list->set_Data(Items(items));
        EXPECT_EQ(Shown(go), c.expected);
    }
}

// The list tells collections apart by object identity, not by contents. A caller that edits a
// collection in place must therefore pass a new one to see the change.
TEST(SimpleListRows, TheSameCollectionIsNotRebuiltAndAnotherReplacesTheRows) {
    WidgetRig rig;
    GameObject* go = WidgetRig::Build(LIST);
    auto* list = go->GetComponent<SimpleList>();
    auto data = Items({Item("gems", 1), Item("stars", 2)});
    list->set_Data(data);
    // Five at this point: the two templates, two rows and one delimiter.
    const size_t children = go->transform()->childCount();
    data->emplace_back(Item("gems", 3));
    list->set_Data(data);
    EXPECT_EQ(go->transform()->childCount(), children)
        << "same object, contents changed: nothing rebuilt";
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Row 1", "Line", "Row 2"}));

    list->set_Data(Items({Item("gems", 8)}));
    rig.engine.Step();  // the old rows go at the end of the frame
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Row 8"}));
    list->set_Data(nullptr);
    rig.engine.Step();
    EXPECT_EQ(go->transform()->childCount(), 2) << "no collection: only the two templates stay";
}

// Works on the hidden template row itself, without filling the list, so that its becoming active
// can be put down to SetData alone.
TEST(ListRows, TheItemRendererShowsTheIconAndAmountOfUserItemsOnly) {
    WidgetRig rig;
    GameObject* go = WidgetRig::Build(LIST);
    GameObject* row = go->GetComponent<SimpleList>()->ListItemPrefab.get();
    auto* renderer = row->GetComponent<UserItemDataRenderer>();
    Image* icon = GameObjectUtils::FindDescendentTransform(row->transform(), "Icon")
                      ->gameObject()
                      ->GetComponent<Image>();
    Text* count = GameObjectUtils::FindDescendentTransform(row->transform(), "Count")
                      ->gameObject()
                      ->GetComponent<Text>();

    auto gems = Item("gems", 12);
    renderer->SetData(gems);
    EXPECT_TRUE(row->activeSelf()) << "a row given data shows itself";
    EXPECT_EQ(icon->sprite, "Icons/Resources/gems");
    EXPECT_EQ(count->text(), "12");

    // Changing the amount inside the same object must not reach the text: the renderer goes by
    // identity, as the list does.
    gems->Amount = 13;
    renderer->SetData(gems);
    EXPECT_EQ(count->text(), "12") << "the same object again is not redrawn";

    renderer->SetData(Item("stars", 3));  // in the catalogue, but no icon file: the icon stays
    EXPECT_EQ(icon->sprite, "Icons/Resources/gems");
    EXPECT_EQ(count->text(), "3");
    // A string stands for data of a foreign type. The renderer neither throws nor clears the row,
    // so the 3 from the previous item remains.
    renderer->SetData(ListObject(std::make_shared<const std::string>("not an item")));
    EXPECT_EQ(count->text(), "3") << "other data is ignored";

    GameObject* plain = GameObject::Create("Plain");
    auto* base = plain->AddComponent<SimpleListItem>();
    EXPECT_THROW(base->SetData(Item("gems", 1)), std::logic_error) << "the base row cannot draw";
}

TEST(ResourceCounterShows, TheAmountAndHidesOnZeroOnlyWhenAsked) {
    struct Case {
        bool hideOnZero;
        int amount;
        bool active;
        const char* text;
    };
    // Hiding takes both the flag and a zero amount. The text is written in the hidden case as
    // well, so the label never holds a stale number.
    const Case cases[] = {
        {true, 0, false, "0"},
        {false, 0, true, "0"},
        {true, 4, true, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hideOnZero) + " " + std::to_string(c.amount));
        WidgetRig rig;
        rig.God().SetResourceAmount("gems", c.amount);
        GameObject* go = GameObject::Create("Gems");
        auto* label = GameObject::Create("Label", go->transform())->AddComponent<Text>();
        // The object is inactive while the counter is added and its fields are filled in, so the
        // counter first becomes active with its label, resource and flag already set.
        go->SetActive(false);
        auto* counter = go->AddComponent<ResourceCounter>();
        counter->Field = Handle<Text>(label);
        counter->ResourceIdent = "gems";
        counter->HideOnZero = c.hideOnZero;
        go->SetActive(true);
        EXPECT_EQ(go->activeSelf(), c.active);
        EXPECT_EQ(label->text(), c.text);
    }
}

TEST(ResourceCounterShows, FollowsTheProfileAndAHiddenCounterReturnsOnceTheAmountIsBack) {
    WidgetRig rig;
    GameObject* go = GameObject::Create("Gems");
    auto* label = GameObject::Create("Label", go->transform())->AddComponent<Text>();
    go->SetActive(false);
    auto* counter = go->AddComponent<ResourceCounter>();
    counter->Field = Handle<Text>(label);
    counter->ResourceIdent = "gems";
    counter->HideOnZero = true;
    go->SetActive(true);
    // The fresh profile holds no gems, so the counter switches its own object off as soon as it is
    // activated.
    ASSERT_FALSE(go->activeSelf());

    rig.God().SetResourceAmount("stars", 9);
    EXPECT_FALSE(go->activeSelf()) << "another resource changed";
    // Nobody calls SetActive here: the profile change alone must bring the object back, so an
    // inactive counter still has to be reachable from the profile's event.
    rig.God().SetResourceAmount("gems", 6);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(label->text(), "6");
    rig.God().SetResourceAmount("gems", 2);
    EXPECT_EQ(label->text(), "2") << "listening again once shown";
    rig.God().SetResourceAmount("gems", 0);
    EXPECT_FALSE(go->activeSelf());
    // Destroyed while hidden, the state in which a leftover subscription would be easiest to miss.
    // The immediate form is used because no frame is stepped before the subscribers are counted.
    Object::DestroyImmediate(go);
    rig.God().SetResourceAmount("gems", 1);  // nobody is left listening to a destroyed counter
    EXPECT_EQ(rig.God().UserDataChangedEvent.SubscriberCount(), 0u);
}

TEST(SafeAreaPanel, FollowsTheSafeAreaButOnlyWhenItChanges) {
    WidgetRig rig;
    Screen::SetSize(1000, 2000);
    // The insets take 100 off the top and 50 off the bottom. With y counted from the bottom of a
    // 2000 high screen, the anchors run from 50 / 2000 = 0.025 to 1900 / 2000 = 0.95.
    Screen::SetSafeAreaInsets(0, 100, 0, 50);
    GameObject* go = GameObject::Create("SafeArea");
    auto* rect = go->AddComponent<RectTransform>();
    go->AddComponent<CanvasSafeAreaResizer>();
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 50.0f / 2000.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 1900.0f / 2000.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);

    // a new screen size that leaves the safe rectangle as it was does not touch the anchors
    Screen::SetSafeArea(Rect(0, 50, 1000, 1850));
    Screen::SetSize(1200, 2000);
    // A marker value set by hand: had the resizer run again, it would have overwritten it with x 0
    // and y 0.025.
    rect->anchorMin = Vector2(0.25f, 0.25f);
    rig.engine.Step();
    EXPECT_EQ(rect->anchorMin, Vector2(0.25f, 0.25f));

    // On the 1200 wide screen the left edge is 60 / 1200 = 0.05 and the right edge (60 + 1080) /
    // 1200 = 0.95.
    Screen::SetSafeArea(Rect(60, 0, 1080, 2000));
    rig.engine.Step();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.0f);
}

TEST(GifImageFrames, TheFrameFollowsTheGameClock) {
    struct Case {
        int framesPerSecond;
        double seconds;
        int expected;
    };
    // With ten frames the expected index is seconds times rate, rounded down, modulo 10: 1.05 s at
    // 30 is 31.5, so 31, so frame 1; 2.5 s at 12 is 30, so frame 0. A rate of 0 stays on the first
    // frame.
    const Case cases[] = {
        {30, 1.0, 0}, {30, 1.05, 1}, {30, 0.34, 0}, {30, 0.31, 9}, {12, 2.5, 0}, {0, 7.0, 0},
    };
    WidgetRig rig;
    GameObject* go = GameObject::Create("Gif");
    auto* gif = go->AddComponent<GifImage>();
    EXPECT_EQ(gif->FrameAt(1.0), -1) << "no frames";
    gif->set_texture("Sprites/Circle");
    // A step with an empty frame list must not replace the texture, for which the index -1 would
    // offer no name.
    rig.engine.Step();
    EXPECT_EQ(gif->texture(), "Sprites/Circle") << "no frames leave the texture alone";
    for (int i = 0; i < 10; ++i) gif->Frames.push_back("Frames/" + std::to_string(i));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.framesPerSecond) + " fps at " + std::to_string(c.seconds));
        gif->FramesPerSecond = c.framesPerSecond;
        EXPECT_EQ(gif->FrameAt(c.seconds), c.expected);
    }
    // The last case left the rate at 0, which would pin the picture to frame 0.
    gif->FramesPerSecond = 30;
    rig.engine.Step();
    // The expected name is computed from the clock after the step, so the test does not depend on
    // how much time the engine has run.
    EXPECT_EQ(gif->texture(), "Frames/" + std::to_string(gif->FrameAt(Time::time())));
}

// With steps of a sixtieth of a second, 10 frames are about 0.17 s and 16 about 0.27 s, one on
// each side of the quarter second. The checks see the tween midway and then finished.
TEST(ScaleTweens, PopInAndOutOverAQuarterSecond) {
    WidgetRig rig;
    GameObject* go = GameObject::Create("Popup");
    // A scale other than 1 shows that the pop-in returns to the object's own scale and not to a
    // fixed one.
    go->transform()->set_localScale(Vector3(2, 2, 2));
    int done = 0;
    TweenEffects::ScaleUp(go, false, [&] { ++done; });
    EXPECT_EQ(go->transform()->localScale(), Vector3::zero()) << "from nothing";
    rig.engine.Step(10);
    EXPECT_GT(go->transform()->localScale().x, 0.0f);
    EXPECT_LT(go->transform()->localScale().x, 2.0f);
    EXPECT_EQ(done, 0);
    rig.engine.Step(6);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(done, 1);

    TweenEffects::ScaleUp(go, true, [&] { ++done; });  // from the current scale: only a wait
    rig.engine.Step(10);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    // Still 1 midway: even with nothing to animate, the callback waits for the full duration.
    EXPECT_EQ(done, 1);
    rig.engine.Step(6);
    EXPECT_EQ(done, 2);

    // The object stands at scale 2 here, so the jump to 1 is visible at once, before any frame is
    // stepped.
    TweenEffects::ScaleDown(go, false);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one())
        << "a pop-out not from the current scale starts at 1";
    rig.engine.Step(16);
    EXPECT_EQ(go->transform()->localScale(), Vector3::zero());
}

TEST(WidgetLoading, BadFieldsAreLoadErrorsNamingThem) {
    WidgetRig rig;
    // The captured lines are not examined; the capture keeps stderr quiet while the loads fail.
    testsupport::LogCapture log;
    // The field exists but its value is out of range: a rate of 0 is accepted above, a negative
    // one is refused at load.
    EXPECT_THROW(
        WidgetRig::Build(
            R"([{"name": "G", "components": [{"type": "GifImage", "FramesPerSecond": -1}]}])"),
        SerializationError);
    // Here the key is the wrong part: the counter tests set ResourceIdent, and an unknown name
    // such as Ident must stop the load instead of being skipped.
    EXPECT_THROW(
        WidgetRig::Build(
            R"([{"name": "C", "components": [{"type": "ResourceCounter", "Ident": "gems"}]}])"),
        SerializationError);
}

}  // namespace
}  // namespace arena
