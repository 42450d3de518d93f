/*
 * Fills the engine's component registry with the device services, pairing each C++ type with the
 * name text that scene and template files use for it.
 */
#include "services/DeviceServiceComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "services/gif/GifManager.h"
#include "services/haptics/Vibration.h"
#include "services/haptics/VibroManager.h"
#include "services/internet/InternetManager.h"
#include "services/quality/FPSDisplay.h"
#include "services/quality/PerformanceManager.h"
#include "services/quality/QualityManager.h"
#include "services/rateus/RateUsManager.h"
#include "services/slowmotion/SlowMotionManager.h"
#include "services/tutorial/TutorialManager.h"

namespace arena {

// The string, not the class name, is what a file's entry is matched against. When a class is
// renamed, keep its string or change the files that use it too; a new component needs its own line
// here before files can name it.
void RegisterDeviceServiceComponents() {
    engine::ComponentRegistry::Register<Vibration>("Vibration");
    engine::ComponentRegistry::Register<VibroManager>("VibroManager");
    engine::ComponentRegistry::Register<SlowMotionManager>("SlowMotionManager");
    engine::ComponentRegistry::Register<TutorialManager>("TutorialManager");
    engine::ComponentRegistry::Register<RateUsManager>("RateUsManager");
    engine::ComponentRegistry::Register<InternetManager>("InternetManager");
    engine::ComponentRegistry::Register<GifManager>("GifManager");
    engine::ComponentRegistry::Register<PerformanceManager>("PerformanceManager");
    engine::ComponentRegistry::Register<QualityManager>("QualityManager");
    engine::ComponentRegistry::Register<FPSDisplay>("FPSDisplay");
}

}  // namespace arena
