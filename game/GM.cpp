#include "game/GM.h"

#include "engine/object/Handle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Reachability.h"
#include "game/MatchEndSlowMotion.h"
#include "game/MatchFeedback.h"
#include "game/MatchHaptics.h"
#include "game/MatchMomentsSettings.h"
#include "game/MatchTutorial.h"
#include "game/SampleSceneCameraManager.h"
#include "game/SampleSceneManager.h"
#include "services/analytics/TolmIntegrationManager.h"
#include "services/internet/InternetManager.h"

namespace arena {

using namespace engine;

namespace {

// one line per change of the placed connectivity manager, which the rest of the game reaches
// through the registry and its event
void LogConnectivityChanges() {
    auto* internet = FindManager<InternetManager>();
    if (!internet || !MatchMomentsSettings::Get()->Connectivity) return;
    Handle<InternetManager> watched(internet);
    internet->InternetAvailableChanged.Subscribe([watched] {
        if (!watched) return;
        Log::Info(watched->InternetAvailable() ? "Connectivity: a network is reachable"
                                               : "Connectivity: no network is reachable");
    });
}

}  // namespace

Routine GM::Instantiate() {
    co_await GenericGameManager::Instantiate();
    // the game's own list, one frame after the framework's
    AddManager<TolmIntegrationManager>()->SetReachabilitySource(&engine::Reachability::IsReachable);
    AddManager<SampleSceneCameraManager>();
    auto* director = AddManager<SampleSceneManager>();
    // what the player meets at the director's moments
    gameObject()->AddComponent<MatchEndSlowMotion>()->Watch(*director);
    gameObject()->AddComponent<MatchHaptics>()->Watch(*director);
    gameObject()->AddComponent<MatchFeedback>()->Watch(*director);
    gameObject()->AddComponent<MatchTutorial>()->Watch(*director);
    LogConnectivityChanges();
    co_await NextFrame{};
}

}  // namespace arena
