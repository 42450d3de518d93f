/*
 * Sets the frame-rate target and attaches the quality adapter on Awake, but creates the overlay
 * only on first request.
 */
#include "services/quality/PerformanceManager.h"

#include "engine/object/GameObject.h"
#include "engine/render/QualitySettings.h"

namespace arena {

void PerformanceManager::Awake() {
    engine::QualitySettings::set_targetFrameRate(kTargetFrameRate);
    StartFPSControl();
}

void PerformanceManager::StartFPSControl() {
    // The adapter destroys itself once settled, which empties the handle, so a later call adds a
    // new one.
    if (_qualityManager) return;
    _qualityManager = gameObject()->AddComponent<QualityManager>();
}

void PerformanceManager::SwitchFPS() {
    if (FPSDisplay* display = _fpsDisplay.get()) {
        display->set_enabled(!display->isActiveAndEnabled());
        return;
    }
    _fpsDisplay = gameObject()->AddComponent<FPSDisplay>();
}

}  // namespace arena
