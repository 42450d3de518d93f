#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/render/Camera.h"

namespace arena {

/// Keeps its object parallel to a camera's image plane: after every frame's updates the object
/// looks along the camera's forward direction with the camera's up as up. The camera is the one
/// set on the template, else the main camera when the component is created; while there is none
/// it takes the main camera again each frame (an object made before the scene's camera), and a
/// frame without any camera leaves the object as it is.
class Billboard : public engine::Behaviour {
public:
    const char* TypeName() const override { return "Billboard"; }

    engine::Handle<engine::Camera> _camera;

    template <class V>
    void Reflect(V& v) {
        v("_camera", _camera);
    }

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace arena
