/*
 * Drives the internet manager with a fake network source and checks what it reports, how often it
 * announces a change and how often it reads the source. The fixture's source lambda returns a
 * field the tests change between steps, and counts its own calls.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Reachability.h"
#include "engine/time/Time.h"
#include "services/internet/InternetManager.h"

using namespace arena;
using engine::NetworkReachability;

namespace {

class Connectivity : public ::testing::Test {
protected:
    Connectivity() {
        engine::Reachability::SetSource([this] {
            ++reads;
            return network;
        });
        manager = engine::GameObject::Create("GM")->AddComponent<InternetManager>();
        manager->InternetAvailableChanged.Subscribe([this] { ++changes; });
    }
    // The source lambda captures this fixture, so it is removed before the fixture's fields go
    // away.
    ~Connectivity() override { engine::Reachability::SetSource(nullptr); }

    NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
    int reads = 0;
    int changes = 0;
    engine::Engine engine;
    InternetManager* manager = nullptr;
};

}  // namespace

TEST_F(Connectivity, EachChangeIsAnnouncedOnceAndAChangeOfNetworkKindNotAtAll) {
    engine.Step(10);
    EXPECT_TRUE(manager->InternetAvailable());
    EXPECT_EQ(changes, 1);  // the first step finds the network

    network = NetworkReachability::ReachableViaCarrierDataNetwork;
    engine.Step(10);
    EXPECT_EQ(changes, 1);

    network = NetworkReachability::NotReachable;
    engine.Step(10);
    EXPECT_FALSE(manager->InternetAvailable());
    EXPECT_EQ(changes, 2);

    network = NetworkReachability::ReachableViaLocalAreaNetwork;
    engine.Step(1);
    engine.Step(1);
    EXPECT_TRUE(manager->InternetAvailable());
    EXPECT_EQ(changes, 3);
}

TEST_F(Connectivity, ItIsReadOncePerPhysicsStepAndStartsOffline) {
    // The source already offers a network, but no physics step has read it yet.
    EXPECT_FALSE(manager->InternetAvailable());
    double before = engine::Time::fixedTime();
    engine.Step(30);
    // Adding 0.5 before the cast rounds to the nearest step, so 24.9999 counts as 25, not 24.
    int steps = static_cast<int>((engine::Time::fixedTime() - before) / engine::Time::fixedDeltaTime() + 0.5);
    // Without this check, zero reads in zero steps would pass.
    EXPECT_GT(steps, 0);
    EXPECT_EQ(reads, steps);
}
