/*
 * Checks how UiManager stacks, fades, queues and closes windows, and how the standard dialogs
 * behave on top of it. Each test builds a WindowRig, opens windows made in code or from templates,
 * steps the engine to let fades run, and then reads canvas orders, group alphas and log lines.
 * Stacking and logging are checked right after a call, while fades and destruction need frames:
 * the counts used here go by 60 frames a second, so 40 steps are about 0.67 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "core/GameObjectUtils.h"
#include "ui/WindowComponents.h"
#include "support/LogCapture.h"
#include "support/ScreenClick.h"
#include "ui/BlockWindow.h"
#include "ui/DialogWindow.h"
#include "ui/UiManager.h"
#include "ui/WarningWindow.h"
#include "ui/WindowsShield.h"

using namespace engine;

using namespace arena;
using namespace engine;

namespace {

// N is not used in the body: it only makes each instance a class of its own, which matters because
// the manager finds and closes windows by class. Shield decides whether the window asks for the
// shared shield.
template <int N, bool Shield>
class TestWindow : public BaseWindow {
public:
    bool GetNeedUpdateShield() const override { return Shield; }
};
/// Forgets its own GetPrefab, so it would get its parent's template.
class ForgetfulWarning : public WarningWindow {};

using PlainA = TestWindow<1, false>;
using ShieldB = TestWindow<2, true>;
using PlainC = TestWindow<3, false>;
using ShieldD = TestWindow<4, true>;

/// A registry with the window manager, a scripted pointer and the log.
struct WindowRig {
    // Declared first, so it is built before the objects that the constructor creates and destroyed
    // after the other members.
    engine::Engine engine;
    testsupport::LogCapture log;
    GameManager* registry = nullptr;
    UiManager* ui = nullptr;
    engine::ScriptedPointer* pointer = nullptr;

    WindowRig() {
        RegisterWindowComponents();
        registry = GameObject::Create("GM")->AddComponent<GameManager>();
        ui = registry->AddManager<UiManager>();
        // The input system takes over the unique_ptr; the rig keeps only a borrowed pointer, for
        // scripting clicks.
        pointer = static_cast<engine::ScriptedPointer*>(
            engine::InputSystem::Get().SetSource(std::make_unique<engine::ScriptedPointer>()));
    }

    /// A window built in code: the root with T, and "Canvas" with a canvas and a group.
    template <class T>
    GameObject* Make() {
        // Parented to the manager, as the leak checks that count its children expect. The canvas
        // has to be the first child, because Order and Alpha look it up by position.
        GameObject* root = GameObject::Create("Window", ui->transform());
        root->AddComponent<T>();
        GameObject* canvas = GameObject::Create("Canvas", root->transform());
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasGroup>();
        return root;
    }

    // Reads the first child without a check, so it takes only objects laid out as Make does it;
    // the shield has the same layout and can be passed too.
    static int Order(GameObject* window) {
        return window->transform()->children()[0]->gameObject()->GetComponent<engine::Canvas>()->sortingOrder;
    }
    static float Alpha(GameObject* window) {
        return window->transform()->children()[0]->gameObject()->GetComponent<engine::CanvasGroup>()->alpha();
    }
    int ShieldOrder() const { return Order(ui->shield()); }

    /// Presses and releases the pointer on the centre of the named button of `window`.
    void Click(GameObject* window, const std::string& buttonName) {
        testsupport::ClickNamed(engine, *pointer, window, buttonName);
    }
    std::vector<std::string> WindowLogLines() const {
        // Keeps only the messages that start with the prefix (rfind from position 0 is a
        // starts-with test), so other log output cannot disturb the comparisons.
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.message.rfind("UiManager: ", 0) == 0) out.push_back(line.message);
        return out;
    }
};

}  // namespace

TEST(WindowStack, SortingOrdersRunBottomToTopAndTheShieldLiesUnderTheTopShieldWindow) {
    WindowRig rig;
    ASSERT_NE(rig.ui->shield(), nullptr);
    EXPECT_FALSE(rig.ui->shield()->activeSelf()) << "inactive until a window asks for it";

    GameObject* a = rig.ui->OpenWindow(rig.Make<PlainA>());
    GameObject* b = rig.ui->OpenWindow(rig.Make<ShieldB>());
    // The handle turns false when the object is destroyed, so it can still be asked at the end of
    // the fade, when the raw pointer b would dangle.
    Handle<GameObject> bHandle(b);
    GameObject* c = rig.ui->OpenWindow(rig.Make<PlainC>());
    // A window's order is 500 + 100 * position, counted from the bottom. The shield takes the
    // order of the topmost window that asks for it minus 1, here 600 - 1 = 599.
    EXPECT_EQ(rig.Order(a), 500);
    EXPECT_EQ(rig.Order(b), 600);
    EXPECT_EQ(rig.Order(c), 700);
    EXPECT_EQ(rig.ShieldOrder(), 599) << "just under the only window that asks for it";
    EXPECT_TRUE(rig.ui->shield()->activeSelf());

    // Index 0 puts d at the bottom and pushes the others up by 100, so b moves to 700. The shield
    // stays with b at 700 - 1 = 699, although d was opened later.
    GameObject* d = rig.ui->OpenWindow(rig.Make<ShieldD>(), 0);
    EXPECT_EQ(rig.ui->windows(), (std::vector<GameObject*>{d, a, b, c}));
    EXPECT_EQ(rig.Order(d), 500);
    EXPECT_EQ(rig.Order(a), 600);
    EXPECT_EQ(rig.Order(c), 800);
    EXPECT_EQ(rig.ShieldOrder(), 699) << "the highest shield window wins";

    // Leaves d, a and c at 500, 600 and 700, so the shield drops to 500 - 1 = 499, under d. The
    // orders change within the call, while b itself lives on until its fade-out ends.
    rig.ui->CloseWindow<ShieldB>();
    EXPECT_FALSE(rig.ui->HasWindow<ShieldB>());
    EXPECT_EQ(rig.Order(c), 700) << "the rest close ranks";
    EXPECT_EQ(rig.ShieldOrder(), 499) << "moves under the lower shield window";
    rig.engine.Step(40);
    EXPECT_TRUE(rig.ui->shield()->activeSelf()) << "a remaining window still asks for it";
    EXPECT_FLOAT_EQ(rig.Alpha(rig.ui->shield()), 1.0f);
    EXPECT_FALSE(bHandle) << "destroyed once its fade-out completed";

    // With d gone no open window asks for the shield, so 40 more steps must be enough to fade it
    // out and deactivate it.
    rig.ui->CloseWindow<ShieldD>();
    rig.ui->CloseWindow<PlainA>();
    rig.ui->CloseWindow<PlainA>();  // nothing open of that class: ignored
    rig.ui->CloseWindow(static_cast<GameObject*>(nullptr));
    EXPECT_EQ(rig.ui->windows(), (std::vector<GameObject*>{c}));
    rig.engine.Step(40);
    EXPECT_FALSE(rig.ui->shield()->activeSelf());

    const std::string prefix = "UiManager: ";
    // Four opens and the three closes that found a window make seven lines; the repeated close of
    // PlainA and the close of null must add none.
    const std::vector<std::string> expected = {
        prefix + "OpenWindow " + DemangledName(typeid(PlainA)),
        prefix + "OpenWindow " + DemangledName(typeid(ShieldB)),
        prefix + "OpenWindow " + DemangledName(typeid(PlainC)),
        prefix + "OpenWindow " + DemangledName(typeid(ShieldD)),
        prefix + "CloseWindow " + DemangledName(typeid(ShieldB)),
        prefix + "CloseWindow " + DemangledName(typeid(ShieldD)),
        prefix + "CloseWindow " + DemangledName(typeid(PlainA)),
    };
    EXPECT_EQ(rig.WindowLogLines(), expected);
}

TEST(WindowStack, FadesRunOnUnscaledTimeEvenWhenTheGameClockStands) {
    WindowRig rig;
    // Stops scaled time completely: a fade driven by it would never advance, and the alpha checks
    // below would fail.
    engine::Time::set_timeScale(0.0f);
    GameObject* plain = rig.ui->OpenWindow(rig.Make<PlainA>());
    GameObject* shielded = rig.ui->OpenWindow(rig.Make<ShieldB>());
    Handle<GameObject> shieldedHandle(shielded);
    rig.engine.Step(11);  // about 0.18 s
    EXPECT_FLOAT_EQ(rig.Alpha(plain), 1.0f) << "no shield: faded in at once";
    EXPECT_FLOAT_EQ(rig.Alpha(rig.ui->shield()), 1.0f);
    EXPECT_LT(rig.Alpha(shielded), 0.5f) << "waits for the shield";
    // 11 + 9 steps are about 0.33 s: the shield fades in first, the window after it, and both are
    // done by 0.30 s.
    rig.engine.Step(9);  // past 0.30 s
    EXPECT_FLOAT_EQ(rig.Alpha(shielded), 1.0f);

    rig.ui->CloseWindow<ShieldB>();
    EXPECT_FALSE(shielded->transform()->children()[0]->gameObject()->GetComponent<engine::CanvasGroup>()->interactable)
        << "a closing window stops taking input at once";
    // 6 steps are 0.1 s, still within the shield's 0.15 s wait; the 14 that follow bring the total
    // to about 0.33 s, by when the window is destroyed and the shield inactive.
    rig.engine.Step(6);
    EXPECT_FLOAT_EQ(rig.Alpha(rig.ui->shield()), 1.0f) << "the shield waits 0.15 s before fading out";
    rig.engine.Step(14);
    EXPECT_FALSE(shieldedHandle);
    EXPECT_FALSE(rig.ui->shield()->activeSelf());

    // a new shield window while the shield fades out restarts its fade from 0
    rig.ui->OpenWindow(rig.Make<ShieldD>());
    rig.ui->CloseWindow<ShieldD>();
    // 12 steps are 0.2 s, past the 0.15 s wait, so the shield's fade-out is under way when the
    // next window opens.
    rig.engine.Step(12);
    GameObject* again = rig.ui->OpenWindow(rig.Make<ShieldB>());
    EXPECT_TRUE(rig.ui->shield()->activeSelf());
    EXPECT_FLOAT_EQ(rig.Alpha(rig.ui->shield()), 0.0f);
    // Half a second outlasts whatever was left of the old fade-out, so a leftover completion step
    // would have switched the shield off by now.
    rig.engine.Step(30);
    EXPECT_TRUE(rig.ui->shield()->activeSelf()) << "the killed fade-out never deactivates it";
    EXPECT_FLOAT_EQ(rig.Alpha(again), 1.0f);
}

// Covers the clash of two fades on one window: the fade-in is still waiting when the close comes,
// and it must not bring the window back later.
TEST(WindowStack, AClosedButKeptWindowStaysHiddenThoughItsFadeInWasStillRunning) {
    WindowRig rig;
    GameObject* window = rig.ui->OpenWindow(rig.Make<ShieldB>());
    rig.engine.Step(3);  // still waiting for the shield
    // Passing false keeps the object alive after closing, which is why its alpha can still be read
    // after 40 steps.
    rig.ui->CloseWindow(window, false);
    rig.engine.Step(40);
    EXPECT_FALSE(window->IsDestroyed());
    EXPECT_FLOAT_EQ(rig.Alpha(window), 0.0f);
    EXPECT_FALSE(rig.ui->HasWindow<ShieldB>());
}

// Only one window of a class is shown at a time. A second one is created at once, so its texts can
// be set, but it stays inactive in the queue for its class until the first closes.
TEST(StandardDialogs, TwoWarningsInARowAreBothShownInTurnAndNothingLeaks) {
    WindowRig rig;
    WarningWindow* first = rig.ui->OpenWindow<WarningWindow>();
    first->SetDescriptionText("Purchase complete");
    WarningWindow* second = rig.ui->OpenWindow<WarningWindow>();
    second->SetDescriptionText("Restored 2 purchases");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(rig.ui->windows().size(), 1u);
    EXPECT_FALSE(second->gameObject()->activeSelf()) << "waits hidden, out of the pointer's way";
    EXPECT_EQ(rig.ui->queuedWindows(typeid(WarningWindow)).size(), 1u);

    rig.engine.Step(20);
    rig.Click(first->gameObject(), "YesButton");
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(rig.ui->windows(), (std::vector<GameObject*>{second->gameObject()}));
    EXPECT_EQ(second->DescriptionText(), "Restored 2 purchases");
    // Putting the second window in the queue logs nothing; its open line comes only when the first
    // has closed and it is shown.
    EXPECT_EQ(rig.WindowLogLines().size(), 3u) << "open, close, open";

    rig.engine.Step(20);
    rig.Click(second->gameObject(), "YesButton");
    rig.engine.Step(30);
    EXPECT_FALSE(rig.ui->HasWindow<WarningWindow>());
    // Windows are children of the manager, so a window left behind would raise this count above 1.
    EXPECT_EQ(rig.ui->transform()->children().size(), 1u) << "only the shield is left";
    EXPECT_FALSE(rig.ui->shield()->activeSelf());

    // a queued window closed before its turn leaves the queue and is destroyed
    Handle<GameObject> shown(rig.ui->OpenWindow<WarningWindow>()->gameObject());
    WarningWindow* waiting = rig.ui->OpenWindow<WarningWindow>();
    // Closed by object, not by class, since closing by class would hit the window on show. Once
    // the queue is empty, closing the shown window must bring up no successor.
    rig.ui->CloseWindow(waiting->gameObject());
    rig.engine.Step();
    EXPECT_TRUE(rig.ui->queuedWindows(typeid(WarningWindow)).empty());
    rig.ui->CloseWindow<WarningWindow>();
    rig.engine.Step(30);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(rig.ui->HasWindow<WarningWindow>());
}

TEST(StandardDialogs, InfoWindowsShowTheirTextsAndRunTheirCallbacks) {
    WindowRig rig;
    WarningWindow* warning = rig.ui->OpenWindow<WarningWindow>();
    EXPECT_EQ(warning->DescriptionText(), "...");
    const std::string designedTitle = warning->TitleText();
    // "..." is the stored default text, so this shows that the title label kept the template's
    // text while the description label was overwritten.
    EXPECT_NE(designedTitle, "...");
    warning->SetDescriptionText("Success!");
    EXPECT_EQ(warning->DescriptionText(), "Success!");
    EXPECT_EQ(warning->TitleText(), designedTitle) << "the title stays as designed";
    rig.engine.Step(20);
    rig.Click(warning->gameObject(), "YesButton");  // no callback: just closes
    EXPECT_FALSE(rig.ui->HasWindow<WarningWindow>());

    struct Case {
        const char* button;
        int yes, no, closed;
    };
    // A fresh dialog for each button, so the counters start at 0 and exactly one callback, or none
    // for the close button, may run.
    for (const Case& c : {Case{"YesButton", 1, 0, 0}, Case{"NoButton", 0, 1, 0}, Case{"CloseButton", 0, 0, 1}}) {
        SCOPED_TRACE(c.button);
        DialogWindow* dialog = rig.ui->OpenWindow<DialogWindow>();
        int yes = 0, no = 0, closed = 0;
        dialog->SetYesCallback([&] { ++yes; });
        dialog->SetNoCallback([&] { ++no; });
        dialog->OnClosed.Subscribe([&] { ++closed; });
        // Lets the dialog finish fading in before it is clicked; the 20 steps at the end of the
        // loop let the closed one fade out before the next opens.
        rig.engine.Step(20);
        rig.Click(dialog->gameObject(), c.button);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(closed, 1) << "every button closes through Close";
        EXPECT_FALSE(rig.ui->HasWindow<DialogWindow>());
        rig.engine.Step(20);
    }

    // Close on a window the manager no longer knows still notifies, and the manager ignores it
    BlockWindow* block = rig.ui->OpenWindow<BlockWindow>();
    int closed = 0;
    block->OnClosed.Subscribe([&] { ++closed; });
    // Closing through the manager does not raise OnClosed, so the count of 1 below comes from
    // block->Close() alone. No frame runs in between, so the fading window still exists when it is
    // called.
    rig.ui->CloseWindow<BlockWindow>();
    const size_t lines = rig.WindowLogLines().size();
    block->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rig.WindowLogLines().size(), lines);
}

TEST(StandardDialogs, TemplatesCarryTheirClassAndAreRefusedOtherwise) {
    WindowRig rig;
    EXPECT_NE(rig.ui->OpenWindow<BlockWindow>(), nullptr);
    EXPECT_NE(rig.ui->OpenWindow<DialogWindow>(), nullptr);
    EXPECT_NE(rig.ui->OpenWindow<WarningWindow>(), nullptr);
    // Three different classes are all open together, since queueing applies only within one class.
    EXPECT_EQ(rig.ui->windows().size(), 3u);
    for (GameObject* w : rig.ui->windows()) {
        auto* title = GameObjectUtils::FindDescendentTransform(w->transform(), "Title");
        ASSERT_NE(title, nullptr);
        EXPECT_GE(title->gameObject()->GetComponent<engine::Text>()->fontSize, 40) << "large titles";
    }
    EXPECT_THROW(rig.ui->OpenWindow<BaseWindow>(), std::runtime_error) << "BaseWindow has no template";
    // Counted before the refused call: the template is copied before its root class is checked, so
    // the copy has to be removed again when the check fails.
    const size_t children = rig.ui->transform()->children().size();
    EXPECT_THROW(rig.ui->OpenWindow<ForgetfulWarning>(), std::runtime_error) << "the root carries another class";
    EXPECT_EQ(rig.ui->transform()->children().size(), children) << "the refused copy is gone";
    EXPECT_EQ(rig.ui->windows().size(), 3u);
    // An object without a window component is refused with a different exception type from the
    // template errors above.
    EXPECT_THROW(rig.ui->OpenWindow(GameObject::Create("NotAWindow")), std::invalid_argument);
}
