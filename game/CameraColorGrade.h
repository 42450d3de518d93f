#pragma once

#include <memory>

#include "engine/object/Behaviour.h"
#include "game/ColorGradeSettings.h"

namespace arena {

/// Gives the BrightnessEffect on its camera the values of a colour-grade data asset when
/// created, so the grade is tuned in data (`Settings`, e.g. "ColorGrade") rather than in the
/// camera template. Without a BrightnessEffect on the object, or without settings, it changes
/// nothing.
class CameraColorGrade : public engine::Behaviour {
public:
    const char* TypeName() const override { return "CameraColorGrade"; }

    std::shared_ptr<ColorGradeSettings> Settings;

    /// Copies the settings into the object's BrightnessEffect now.
    void Apply();

    template <class V>
    void Reflect(V& v) {
        v("Settings", Settings);
    }

protected:
    void Awake() override { Apply(); }
};

}  // namespace arena
