#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "core/CoroutineManager.h"
#include "core/GameManager.h"
#include "core/LocalizationManager.h"
#include "core/ScenesManager.h"
#include "data/DynamicDataContainer.h"
#include "data/ServerManager.h"
#include "data/StaticDataContainer.h"
#include "engine/object/Handle.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "rewards/ChestsManager.h"
#include "rewards/ShopManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/haptics/VibroManager.h"
#include "services/gif/GifManager.h"
#include "services/rateus/RateUsManager.h"
#include "ui/BlockWindow.h"
#include "ui/UiManager.h"
#include "ui/WindowPresenter.h"

namespace arena {

/// The framework's registry with its fixed start-up list. It lives in game/ because the list
/// names managers of every framework folder; core/ keeps only the typed registry. The list also
/// connects what the lower folders report upwards: the save layer's first start to the
/// analytics manager, and the chests manager's and the shop's warnings and busy spells to the
/// windows (a WindowPresenter on this object).
template <class StaticDataContainerType, class DynamicDataContainerType>
    requires(std::is_base_of_v<StaticDataContainer, StaticDataContainerType> &&
             std::is_base_of_v<DynamicDataContainer, DynamicDataContainerType> &&
             std::is_default_constructible_v<DynamicDataContainerType>)
class GenericGameManager : public GameManager {
protected:
    /// Every step runs at once while the component is created; then one frame passes.
    engine::Routine Instantiate() override {
        // 1. managers placed beside the registry at design time, in component order
        for (const auto& component : gameObject()->components())
            if (auto* manager = dynamic_cast<IBaseManager*>(component.get())) AddManager(manager);
        // 2. tweening defaults
        InitTweens();
        AddManager<CoroutineManager>();
        AddManager<LocalizationManager>();
        auto staticData = engine::Resources::Load<StaticDataContainerType>("StaticData");
        if (!staticData) throw std::runtime_error("The resource \"StaticData\" is missing");
        AddManager(std::static_pointer_cast<IBaseManager>(staticData));
        auto* analytics = AddManager<AnalyticsManager>();
        AddManager<UiManager>();
        auto* windows = gameObject()->template AddComponent<WindowPresenter>();
        auto* chests = AddManager<ChestsManager>();
        windows->ShowWarnings(chests->OnWarning);
        // a GIF manager placed beside the registry shows its wait through the same presenter
        if (auto* gif = gameObject()->template GetComponent<GifManager>())
            windows->On(gif->OnWaitWindow, [](UiManager& ui, bool open, const std::string& text) {
                if (!open) ui.CloseWindow<BlockWindow>();
                else ui.OpenWindow<BlockWindow>(-1)->SetDescriptionText(text);
            });
        auto dynamicData = std::make_shared<DynamicDataContainerType>();
        // the save manager's load runs the first-grant check and reports a first start, so the
        // chests manager and the analytics manager join first
        chests->JoinDataRoot(*dynamicData);
        engine::Handle<AnalyticsManager> reports(analytics);
        dynamicData->OnRegistered.Subscribe([reports] {
            if (reports) reports->SendRegistrationCompleted();
        });
        AddManager(std::static_pointer_cast<IBaseManager>(dynamicData));
        AddManager<ServerManager>();
        auto* shop = AddManager<ShopManager>();
        windows->template HoldWhile<BlockWindow>(shop->OnBusy);
        windows->ShowWarnings(shop->OnWarning);
        AddManager<ScenesManager>();
        AddManager<VibroManager>();
        AddManager<RateUsManager>();
        co_await engine::NextFrame{};
    }

private:
    static void InitTweens() { engine::Tweens::Init(false, true, engine::TweenLogLevel::Errors); }
};

}  // namespace arena
