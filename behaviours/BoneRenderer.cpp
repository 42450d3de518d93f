/*
 * Feeds a transform hierarchy to the debug lines through a drawer callback held between enabling
 * and disabling.
 */
#include "behaviours/BoneRenderer.h"

#include "engine/object/Transform.h"

namespace arena {

void BoneRenderer::AppendBones(const engine::Transform* root, engine::Color color,
                               std::vector<engine::DebugLine>& lines) {
    if (!root) return;
    const engine::Vector3 t = root->position();
    for (int i = 0; i < root->childCount(); ++i) {
        const engine::Transform* child = root->GetChild(i);
        const engine::Vector3 c = child->position();
        // With t at 0 and c at 10 the line runs from 9 to 1, leaving a gap at each joint.
        lines.push_back({t * 0.1f + c * 0.9f, t * 0.9f + c * 0.1f, color});
        AppendBones(child, color, lines);
    }
}

void BoneRenderer::OnEnable() {
    drawerId_ = engine::DebugLines::AddDrawer(
        [this](std::vector<engine::DebugLine>& lines) { AppendBones(Root.get(), Color, lines); });
}

void BoneRenderer::OnDisable() { Stop(); }

void BoneRenderer::OnDestroy() { Stop(); }

// The callback captures this, so it must go before the object does. Zeroing the id makes a second
// call harmless.
void BoneRenderer::Stop() {
    if (drawerId_) engine::DebugLines::RemoveDrawer(drawerId_);
    drawerId_ = 0;
}

}  // namespace arena
