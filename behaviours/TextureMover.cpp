/*
 * Advances a shared material's texture offset by elapsed game time; the running offset lives in
 * _tempVector and is not re-read, so each Update overwrites offsets set elsewhere.
 */
#include "behaviours/TextureMover.h"

#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace arena {

using namespace engine;

void TextureMover::Awake() {
    if (auto* renderer = GetComponent<Renderer>()) _material = renderer->sharedMaterial;
    _lastTime = static_cast<float>(Time::time());
    if (_material) _tempVector = _material->GetTextureOffset(Material::kMainTexture);
}

void TextureMover::Update() {
    const float now = static_cast<float>(Time::time());
    const float elapsed = now - _lastTime;
    _lastTime = now;
    if (!_material) return;
    // From 0.75 at speed 1, 0.5 s gives 1.25, which wraps to 0, not 0.25.
    _tempVector.x = Wrap(_tempVector.x + elapsed * OffsetXSpeed);
    _tempVector.y = Wrap(_tempVector.y + elapsed * OffsetYSpeed);
    _material->SetTextureOffset(Material::kMainTexture, _tempVector);
}

}  // namespace arena
