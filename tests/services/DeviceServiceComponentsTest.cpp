/*
 * Builds a small scene from inline JSON and checks that each service component lands on the object
 * that lists it, with its field values taken from the scene text.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "services/DeviceServiceComponents.h"
#include "services/haptics/Vibration.h"
#include "services/internet/InternetManager.h"
#include "services/rateus/RateUsManager.h"
#include "services/slowmotion/SlowMotionManager.h"
#include "services/tutorial/TutorialManager.h"

using namespace arena;

TEST(DeviceServiceComponents, SceneFilesPlaceTheServicesWithTheirFields) {
    engine::Engine engine;
    // The scene text names component types by string, so they are registered before the loader
    // reads it.
    RegisterDeviceServiceComponents();
    auto roots = engine::SceneLoader::Build(engine::Json::parse(R"([
      {"name": "GM", "components": [
        {"type": "SlowMotionManager"}, {"type": "TutorialManager"}, {"type": "InternetManager"},
        {"type": "RateUsManager", "IosAppId": "123456"}]},
      {"name": "Crate", "components": [{"type": "Vibration", "VibroType": 5, "VibrateOnStart": false}]}
    ])"),
                                            "services test", nullptr, true);
    // Later lines index both roots, so a wrong count has to end the test here.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NE(roots[0]->GetComponent<SlowMotionManager>(), nullptr);
    EXPECT_NE(roots[0]->GetComponent<TutorialManager>(), nullptr);
    EXPECT_NE(roots[0]->GetComponent<InternetManager>(), nullptr);
    ASSERT_NE(roots[0]->GetComponent<RateUsManager>(), nullptr);
    EXPECT_EQ(roots[0]->GetComponent<RateUsManager>()->IosAppId, "123456");
    auto* vibration = roots[1]->GetComponent<Vibration>();
    ASSERT_NE(vibration, nullptr);
    // The scene stores the plain number 5, so renumbering the enum would silently change what
    // saved scenes mean.
    EXPECT_EQ(vibration->vibroType, VibroType::ImpactHeavy);
    EXPECT_FALSE(vibration->VibrateOnStart);
}
