#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
class Transform;
}

namespace arena {

/// Keeps a match camera (the VirtualCamera beside it) filming the arena near its walls: every
/// LateUpdate, before the rig moves the cameras, it confines the camera to the arena of the
/// design data's LevelSize (centred on the origin, filmed looking along +z). The followed
/// point stays `sideMargin` inside the side walls and `farMargin` inside the far wall, so there
/// the character walks towards the picture's edge rather than the wall and what lies beyond it
/// filling the picture; the camera itself stays `wallInset` inside every wall, so by the near
/// wall it stops and looks down more steeply instead of in from outside. It also keeps the
/// followed character's "Top" (the top of its stack, where its name sits) in the picture. It
/// changes no offset, damping or lens: those stay the scene's and the camera manager's.
/// Without the static data, or without a camera beside it, it does nothing.
class ArenaCameraBounds : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ArenaCameraBounds"; }

    float sideMargin = 8.0f;
    float farMargin = 12.0f;
    float wallInset = 1.0f;

    template <class V>
    void Reflect(V& v) {
        v("sideMargin", sideMargin);
        v("farMargin", farMargin);
        v("wallInset", wallInset);
    }

protected:
    void LateUpdate() override;

private:
    engine::Handle<engine::Transform> _followed;  // whose "Top" keepInFrame holds
};

}  // namespace arena
