#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/render/DebugLines.h"

namespace engine {
class Transform;
}

namespace arena {

/// Draws a skeleton as lines while enabled: from Root down, depth first, a line in Color for
/// every child c of a node t, over the middle four fifths of the bone (from 0.1 t + 0.9 c
/// to 0.9 t + 0.1 c, world space). A node with no children draws nothing. The lines go to
/// the renderer's debug lines, taken afresh from the transforms in every rendered frame.
class BoneRenderer : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BoneRenderer"; }

    engine::Handle<engine::Transform> Root;   ///< the top node of the skeleton
    engine::Color Color{1, 0, 1, 1};          ///< magenta unless set

    /// Appends the skeleton's lines below `root` (none for a null root).
    static void AppendBones(const engine::Transform* root, engine::Color color, std::vector<engine::DebugLine>& lines);

    template <class V>
    void Reflect(V& v) {
        v("Root", Root);
        v("Color", Color);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Stop();
    int drawerId_ = 0;
};

}  // namespace arena
