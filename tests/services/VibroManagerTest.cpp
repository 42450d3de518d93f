/*
 * Checks the path of a vibration request from the Vibration component or VibroManager through the
 * installed back-end to the haptics plugin. The fixture puts a recording plugin in place before
 * the manager is created, and each test swaps in the back-end it needs with UseBackend. A counting
 * back-end shows what the manager lets through, while the real ones show what reaches the plugin.
 * The last test leaves the registry out on purpose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "services/haptics/AndroidVibroManager.h"
#include "services/haptics/BaseVibroManager.h"
#include "services/haptics/DesktopVibroManager.h"
#include "services/haptics/IOsVibroManager.h"
#include "services/haptics/Vibration.h"
#include "services/haptics/VibroManager.h"
#include "services/sdk/LocalHapticsPlugin.h"
#include "services/sdk/SdkClients.h"

using namespace arena;

namespace {

// Keep this order: the plugin test compares the recorded pulses with a list written in the same
// sequence.
constexpr VibroType kAllKinds[] = {
    VibroType::NotificationSuccess, VibroType::NotificationWarning, VibroType::NotificationError,
    VibroType::ImpactLight,         VibroType::ImpactMedium,        VibroType::ImpactHeavy,
    VibroType::Selection};

/// A back-end that counts what reaches it.
class CountingVibroManager : public BaseVibroManager {
public:
    // The counters show how often the manager calls each entry point, which pulses recorded by the
    // plugin could not tell.
    void Init() override { ++inits; }
    void StopAll() override { ++stops; }
    void Vibrate(VibroType type) override { kinds.push_back(type); }
    int inits = 0;
    int stops = 0;
    std::vector<VibroType> kinds;
};

// The plugin is shared with the fixture, so tests can read its pulses or withdraw its support
// while the manager is using it.
class Haptics : public ::testing::Test {
protected:
    Haptics() {
        SdkClients::Current().SetHaptics(plugin);
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        vibro = registry->AddManager<VibroManager>();
    }

    engine::Engine engine;
    std::shared_ptr<LocalHapticsPlugin> plugin = std::make_shared<LocalHapticsPlugin>();
    GameManager* registry = nullptr;
    VibroManager* vibro = nullptr;
};

}  // namespace

// The mapping has to be one to one, so each kind gives a different text, in the order of the
// calls.
TEST_F(Haptics, EveryKindReachesThePluginAsItsOwnFeedback) {
    vibro->UseBackend<IOsVibroManager>();
    for (VibroType kind : kAllKinds) vibro->Vibrate(kind);
    // One past the last kind. The cast compiles, so the back-end has to ignore a value it does not
    // know; an extra pulse would break the comparison below.
    vibro->Vibrate(static_cast<VibroType>(7));  // not a kind: nothing
    EXPECT_EQ(plugin->pulses(),
              (std::vector<std::string>{"notification/success", "notification/warning",
                                        "notification/error", "impact/light", "impact/medium",
                                        "impact/heavy", "selection"}));
}

TEST_F(Haptics, ADeviceWithoutHapticsGetsNoPluginCall) {
    vibro->UseBackend<IOsVibroManager>();
    // Support is withdrawn after the back-end is installed, so an answer remembered from before
    // would let pulses through.
    plugin->set_supported(false);
    for (VibroType kind : kAllKinds) vibro->Vibrate(kind);
    EXPECT_TRUE(plugin->pulses().empty());
}

// The manager filters by its enabled state, and acts on a change of that state rather than on
// every call of the setter.
TEST_F(Haptics, SwitchingOffStopsOnceAndSilencesEveryKind) {
    auto* backend = vibro->UseBackend<CountingVibroManager>();
    // Installing a back-end initialises it exactly once.
    EXPECT_EQ(backend->inits, 1);
    int changes = 0;
    vibro->EnabledChanged.Subscribe([&] { ++changes; });

    vibro->SetEnabled(false);
    // The repeated call changes nothing, so it must neither stop the back-end again nor raise the
    // event again.
    vibro->SetEnabled(false);
    EXPECT_EQ(backend->stops, 1);
    EXPECT_EQ(changes, 1);
    for (VibroType kind : kAllKinds) vibro->Vibrate(kind);
    EXPECT_TRUE(backend->kinds.empty());

    // Switching on raises the event, making two in all, but must not call StopAll. Requests
    // refused while it was off are not replayed: only the new one arrives.
    vibro->SetEnabled(true);
    vibro->Vibrate(VibroType::ImpactHeavy);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(backend->stops, 1);
    EXPECT_EQ(backend->kinds, std::vector<VibroType>{VibroType::ImpactHeavy});
}

TEST_F(Haptics, EachTargetGetsItsOwnBackend) {
    // created on the desktop, the manager brought the controller back-end with it
    EXPECT_NE(dynamic_cast<DesktopVibroManager*>(vibro->backend()), nullptr);
    // A separate object, so that the back-ends added here do not disturb the one the manager is
    // using.
    auto* object = engine::GameObject::Create("Backends");
    EXPECT_NE(dynamic_cast<AndroidVibroManager*>(
                  VibroManager::AddBackend(object, engine::RuntimePlatform::Android)), nullptr);
    EXPECT_NE(dynamic_cast<IOsVibroManager*>(
                  VibroManager::AddBackend(object, engine::RuntimePlatform::IPhonePlayer)), nullptr);
    EXPECT_NE(dynamic_cast<DesktopVibroManager*>(
                  VibroManager::AddBackend(object, engine::RuntimePlatform::LinuxPlayer)), nullptr);
}

// Neither back-end may pass anything on to the plugin, whether for a pulse or when vibration is
// switched off.
TEST_F(Haptics, AndroidAndTheDesktopWithoutAControllerGiveNothingAndNeverReachThePlugin) {
    vibro->UseBackend<AndroidVibroManager>();
    for (VibroType kind : kAllKinds) vibro->Vibrate(kind);
    vibro->UseBackend<DesktopVibroManager>();
    for (VibroType kind : kAllKinds) vibro->Vibrate(kind);  // no controller in a test run
    // Switching off calls the back-end's StopAll, so that path is covered as well.
    vibro->SetEnabled(false);
    EXPECT_TRUE(plugin->pulses().empty());
}

// Needs no controller, because PulseFor is static and only looks up the values.
TEST_F(Haptics, ControllerPulsesAreShortAndDistinctPerKind) {
    std::set<std::tuple<float, float, uint32_t>> seen;
    for (VibroType kind : kAllKinds) {
        RumblePulse pulse = DesktopVibroManager::PulseFor(kind);
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_GT(pulse.durationMs, 0u);
        EXPECT_LE(pulse.durationMs, 250u);
        // The sum is above zero when at least one of the two strengths is, so a kind may leave the
        // other at zero.
        EXPECT_GT(pulse.lowFrequency + pulse.highFrequency, 0.0f);
        // insert reports false when the same triple is already there, so two kinds that feel alike
        // fail the test.
        EXPECT_TRUE(seen.insert({pulse.lowFrequency, pulse.highFrequency, pulse.durationMs}).second);
    }
    // An unknown kind gives a pulse of zero length, in effect none.
    EXPECT_EQ(DesktopVibroManager::PulseFor(static_cast<VibroType>(7)).durationMs, 0u);
}

TEST_F(Haptics, AVibrationAsksForItsKindOnceWhenFirstActivated) {
    auto* backend = vibro->UseBackend<CountingVibroManager>();
    auto* onStart = engine::GameObject::Create("OnStart")->AddComponent<Vibration>();
    // Set after AddComponent yet still honoured, since the request is made when frames run and not
    // when the component is added.
    onStart->vibroType = VibroType::ImpactMedium;
    auto* manual = engine::GameObject::Create("Manual")->AddComponent<Vibration>();
    manual->vibroType = VibroType::Selection;
    manual->VibrateOnStart = false;
    // Three frames and not one, to show that the request is made once and not on every frame.
    engine.Step(3);
    EXPECT_EQ(backend->kinds, std::vector<VibroType>{VibroType::ImpactMedium});
    // Works on demand even with VibrateOnStart off.
    manual->Vibrate();
    EXPECT_EQ(backend->kinds, (std::vector<VibroType>{VibroType::ImpactMedium, VibroType::Selection}));
}

TEST(HapticsWithoutRegistry, AVibrationNamesItselfWhenTheRegistryIsNotRunning) {
    engine::Engine engine;
    auto* object = engine::GameObject::Create("Crate");
    // Inactive and never stepped, so nothing but the direct call below can ask for a vibration.
    object->SetActive(false);
    auto* vibration = object->AddComponent<Vibration>();
    try {
        vibration->Vibrate();
        // Reached only if nothing was thrown; without it a silent return would pass the test.
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // The message names the component type and not the object "Crate".
        EXPECT_STREQ(e.what(), "Vibration: the GameManager is not running");
    }
}
