#pragma once

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "services/quality/FPSDisplay.h"
#include "services/quality/QualityManager.h"

namespace arena {

/// Asks the engine for 60 frames a second and owns the quality adapter and the frame-time
/// overlay, both added to its own scene object. Placed beside the registry at design time
/// (nothing adds it in code). A destroyed adapter or overlay counts as none.
class PerformanceManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "PerformanceManager"; }

    static constexpr int kTargetFrameRate = 60;

    /// Adds a QualityManager unless one (still alive) is held.
    void StartFPSControl();
    /// Shows the overlay, adding it the first time; later calls hide and show it again.
    void SwitchFPS();

    QualityManager* qualityManager() const { return _qualityManager.get(); }
    FPSDisplay* fpsDisplay() const { return _fpsDisplay.get(); }

protected:
    void Awake() override;

private:
    engine::Handle<FPSDisplay> _fpsDisplay;
    engine::Handle<QualityManager> _qualityManager;
};

}  // namespace arena
