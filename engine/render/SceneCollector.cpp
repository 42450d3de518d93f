/*
 * Turns the live scene graph into a SceneFrame, the flat lists a renderer can draw from.
 * CollectViews has to run first, because the world, effect and label passes read
 * frame.views.front(). CollectWorld then fills frame.instances from empty, and CollectEffects
 * appends its particles behind them, so those two must keep that order. Labels and canvas elements
 * go into lists of their own. Materials and textures are looked up through the shared materials_,
 * and shadowBoxes_ carries the boxes met in the scene walk to the shadow fit.
 */
#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AvatarPose.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialCache.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

const Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
// beyond this many units from the camera avatars are drawn coarse
constexpr float kDetailDistance = 26.0f;
// how far a shadow caster's depth may be ahead of what it shadows before the map calls it lit,
// in metres: back faces are what is drawn, so only silhouettes need it
constexpr float kShadowBias = 0.06f;

// Clamps before scaling, so values outside 0 to 1 cannot wrap in the cast, and rounds to nearest:
// 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// every scene object that is active in the hierarchy, parents before children
template <class F>
void Walk(GameObject* object, const F& visit) {
    // An inactive object ends the descent here, so its whole subtree is left out without being
    // looked at.
    if (!object || !object->activeInHierarchy()) return;
    visit(object);
    for (Transform* child : object->transform()->children()) Walk(child->gameObject(), visit);
}

// Visits the active scene first and the objects kept across loads second. That order decides which
// light becomes the sun, and it breaks ties in the stable sorts further down.
template <class F>
void WalkScenes(const F& visit) {
    // Without a world there is nothing to visit; callers then simply end up with empty lists.
    World* current = World::CurrentOrNull();
    if (!current) return;
    World& world = *current;
    if (Scene* s = world.activeScene())
        for (GameObject* root : s->GetRootGameObjects()) Walk(root, visit);
    // The comparison keeps objects from being visited, and so drawn, twice when both calls answer
    // the same scene.
    if (Scene* s = world.dontDestroyOnLoadScene(); s && s != world.activeScene())
        for (GameObject* root : s->GetRootGameObjects()) Walk(root, visit);
}

}  // namespace

// Used by CollectWorld when the walk finds no enabled light.
Quaternion SceneCollector::DefaultSunRotation() { return Quaternion::Euler(52.0f, -35.0f, 0.0f); }

// The inverse pose takes world points into the pose's own space, where ahead is +z; the scale then
// flips z, so that what lies ahead is negative. A point 5 units ahead ends at z = -5, which is why
// CollectLabels negates z to get a depth.
Matrix4x4 SceneCollector::ViewFromPose(Vector3 position, Quaternion rotation) {
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(position, rotation, Vector3(1, 1, 1)).inverse();
}

// Looks from the eye towards a point just under the origin: the direction is (0, -16.5, 17), about
// 44 degrees downwards. `position` may be null when only the matrix is wanted.
Matrix4x4 SceneCollector::DefaultView(Vector3* position) {
    const Vector3 eye(0.0f, 16.0f, -17.0f);
    if (position) *position = eye;
    return ViewFromPose(eye, Quaternion::LookRotation(Vector3(0, -0.5f, 0) - eye));
}

// Stands in when no camera gives a view. `height` must not be 0, as it divides the aspect ratio.
// viewProjection is left to CollectViews, which fills it for this view too.
SceneFrame::View SceneCollector::FallbackView(int width, int height) {
    SceneFrame::View v;
    v.view = DefaultView(&v.position);
    v.fieldOfView = 50.0f;
    v.projection = Matrix4x4::Perspective(v.fieldOfView, static_cast<float>(width) / static_cast<float>(height), 0.3f,
                                          500.0f);
    v.viewport[2] = width;
    v.viewport[3] = height;
    return v;
}

// Packs the per-instance values: emission goes into the first three extras and the receive-shadows
// flag into the fourth, as 1 or 0.
InstanceData SceneCollector::Instance(const Matrix4x4& model, Color color, Color emission, bool receive) {
    InstanceData d{};
    std::copy(model.m.begin(), model.m.end(), d.model);
    d.color[0] = color.r;
    d.color[1] = color.g;
    d.color[2] = color.b;
    d.color[3] = color.a;
    d.extra[0] = emission.r;
    d.extra[1] = emission.g;
    d.extra[2] = emission.b;
    d.extra[3] = receive ? 1.0f : 0.0f;
    return d;
}

// Builds one view per camera, in the order Camera::allCameras() gives them. The first one matters
// most: distances, shadows, particle order, ribbons and labels are all worked out for it. Views
// keep plain pointers to their camera and effects, so a frame must not be used after those are
// gone.
void SceneCollector::CollectViews(int width, int height, SceneFrame& frame) {
    frame.views.clear();
    for (const Camera* camera : Camera::allCameras()) {
        SceneFrame::View v;
        const Rect r = camera->pixelRect();
        v.viewport[0] = static_cast<int>(r.x);
        v.viewport[1] = static_cast<int>(r.y);
        // The cast cuts fractions off, so a rectangle 0.4 pixels wide would become 0; at least 1
        // keeps the aspect ratio below from dividing by zero.
        v.viewport[2] = std::max(1, static_cast<int>(r.width));
        v.viewport[3] = std::max(1, static_cast<int>(r.height));
        v.view = camera->worldToCameraMatrix();
        // The aspect comes from the whole-pixel viewport rather than from the camera's rectangle,
        // so the projection fits the pixels really drawn to.
        v.projection = camera->projectionMatrix(static_cast<float>(v.viewport[2]) / static_cast<float>(v.viewport[3]));
        v.position = camera->transform()->position();
        v.fieldOfView = camera->VerticalFieldOfView(static_cast<float>(v.viewport[2]) / static_cast<float>(v.viewport[3]));
        v.camera = camera;
        for (const auto& component : camera->gameObject()->components())
            if (auto* effect = dynamic_cast<ImageEffect*>(component.get());
                effect && effect->isActiveAndEnabled() && !effect->IsDestroyed())
                v.effects.push_back(effect);
        // a lone grade of each pixel is drawn by the world's shaders, not through an image
        if (v.effects.size() == 1 && v.effects.front()->PixelGrade(v.grade)) {
            // PixelGrade has already written its values into v.grade; emptying the list is what
            // keeps the same effect from being applied a second time as an image pass.
            v.effects.clear();
            v.graded = true;
        }
        // Has to come after the grade check: a view whose only effect became a grade has an empty
        // list by now and gets no depth texture, even if its camera asks for one.
        v.depthTexture = !v.effects.empty() && camera->rendersDepthTexture();
        frame.views.push_back(std::move(v));
    }
    // Guarantees at least one view, which the other passes rely on when they take views.front()
    // without a check.
    if (frame.views.empty()) frame.views.push_back(FallbackView(width, height));
    // Done after the fallback is added so that it is covered as well. The view matrix stands on
    // the right because it applies to a point first.
    for (SceneFrame::View& v : frame.views) v.viewProjection = v.projection * v.view;
}

// Walks the scene once to gather items, shadow boxes and the sun, then derives light, sky and
// shadow values, and last sorts the items and flattens them into instances. The shadow fit needs
// every box, and the batches need the sorted list, so neither can move into the walk.
void SceneCollector::CollectWorld(SceneFrame& frame) {
    using Item = SceneFrame::Item;
    const SceneFrame::View& view = frame.views.front();
    frame.ambient = RenderSettings::ambientIntensity();
    frame.opaque.clear();
    frame.transparent.clear();
    frame.renderers = 0;
    shadowBoxes_.clear();
    const Light* sun = nullptr;
    WalkScenes([&](GameObject* object) {
        // The first enabled light in walk order becomes the sun; lights found after it are not
        // considered.
        if (!sun)
            if (auto* l = object->GetComponent<Light>(); l && l->enabled()) sun = l;
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<Renderer*>(component.get());
            if (!renderer || !renderer->enabled() || renderer->IsDestroyed()) continue;
            auto* primitive = dynamic_cast<PrimitiveRenderer*>(renderer);
            // Renderers of other kinds are passed over here; lines, for example, are gathered by
            // CollectEffects.
            if (!primitive) continue;
            const Material* material = renderer->sharedMaterial.get();
            Item item;
            item.look = materials_.Resolve(material);
            item.geometry = static_cast<int>(primitive->mesh.primitive);
            item.casts = renderer->shadowCastingMode != ShadowCastingMode::Off;
            const bool shadowOnly = renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly;
            Matrix4x4 model = object->transform()->localToWorldMatrix();
            const bool avatar = dynamic_cast<SkinnedMeshRenderer*>(renderer) != nullptr;
            if (avatar) {
                // pose the body in its parent's space so the feet stay on the ground
                Transform* parent = object->transform()->parent();
                Animator* animator = object->GetComponentInParent<Animator>();
                const Matrix4x4 parentWorld = parent ? parent->localToWorldMatrix() : Matrix4x4::identity();
                const Transform* t = object->transform();
                // Read from the right: the body's own local transform, then the pose, then the
                // parent. Using localToWorldMatrix and the pose after it would turn the body about
                // its own centre instead of the parent's origin.
                model = parentWorld * AvatarPose(animator) *
                        Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
            }
            // Magenta overrides the material's own colour, and a renderer without a material gets
            // a light grey. The emission below follows the same cases, with black for both.
            const Color color = item.look.magenta ? kMagenta : material ? material->color : Color(0.8f, 0.8f, 0.8f, 1);
            const Color emission = item.look.magenta || !material ? Color::black() : material->emission;
            item.instance = Instance(model, color, emission, renderer->receiveShadows);
            const Vector3 p = model.GetPosition();
            // Kept squared to save a root, since it is only compared: the detail limit becomes 26
            // * 26 = 676, and the back-to-front sort gives the same order either way.
            item.distance = (p - view.position).sqrMagnitude();
            // far avatars are a few dozen pixels tall: a coarse body and no eyes look the same
            const bool far = item.distance > kDetailDistance * kDetailDistance;
            // Applies to any capsule beyond the limit, whether or not it belongs to an avatar.
            if (far && item.geometry == static_cast<int>(PrimitiveType::Capsule)) item.geometry = SceneFrame::kLowCapsule;
            const Bounds b = renderer->bounds();
            // The two flags tell the shadow fit whether the box throws a shadow and whether it
            // shows one. A see-through look does not count as a caster, and an object that is
            // itself invisible does not count as a receiver.
            shadowBoxes_.push_back({b, item.casts && !item.look.transparent, renderer->receiveShadows && !shadowOnly});
            ++frame.renderers;
            if (shadowOnly) {
                // Changes the instance only. The local `color` keeps the material's alpha, so the
                // test below still puts an opaque shadow-only object into the opaque list, where
                // casters are counted.
                item.instance.color[3] = 0;  // drawn into the shadow map only
                item.look.shader = MaterialLook::ShadowOnly;
            }
            // Alpha within 0.001 of 1 still counts as opaque. A shadow-only object that lands on
            // the transparent side is dropped, because nothing of it would be seen.
            if (item.look.transparent || color.a < 0.999f) {
                if (!shadowOnly) frame.transparent.push_back(item);
            } else {
                frame.opaque.push_back(item);
            }
            // eyes: two white spheres with dark pupils on the front of an opaque lit body
            if (avatar && !far && !item.look.transparent && !item.look.magenta && !shadowOnly) {
                // One eye per side, at x = -0.17 and x = 0.17 in the body's space. Both matrices
                // are built on `model`, so the eyes follow the pose; they cast no shadow and are
                // not counted in frame.renderers.
                for (float side : {-1.0f, 1.0f}) {
                    Item eye;
                    eye.look.texture = materials_.white();
                    eye.geometry = SceneFrame::kLowSphere;
                    eye.casts = false;
                    const Matrix4x4 white = model * Matrix4x4::TRS(Vector3(0.17f * side, 0.62f, 0.38f),
                                                                   Quaternion::identity(), Vector3(0.26f, 0.3f, 0.18f));
                    eye.instance = Instance(white, Color(0.98f, 0.98f, 0.98f, 1), Color(0.1f, 0.1f, 0.1f), false);
                    frame.opaque.push_back(eye);
                    // Centred 0.07 further forward than the white. Only the instance of `eye` is
                    // replaced, so whites and pupils share look and geometry and can fall into one
                    // batch.
                    const Matrix4x4 pupil = model * Matrix4x4::TRS(Vector3(0.17f * side, 0.63f, 0.45f),
                                                                   Quaternion::identity(), Vector3(0.13f, 0.16f, 0.1f));
                    eye.instance = Instance(pupil, Color(0.08f, 0.08f, 0.12f, 1), Color::black(), false);
                    frame.opaque.push_back(eye);
                }
            }
        }
    });

    // the sun: the scene's light, else a warm afternoon sun
    Quaternion sunRotation = DefaultSunRotation();
    // These values stand only if the walk found no light; otherwise all of them are replaced
    // below, shadow strength included.
    Color sunColor(1.0f, 0.95f, 0.86f, 1.0f);
    float intensity = 1.05f;
    frame.shadowStrength = 0.62f;
    if (sun) {
        sunRotation = sun->transform()->rotation();
        sunColor = sun->color;
        intensity = sun->intensity;
        frame.shadowStrength = sun->shadowStrength;
    }
    const Vector3 forward = (sunRotation * Vector3::forward()).normalized();
    // Points towards the sun, against the way its light travels. The shadow fit further down takes
    // `forward`, the travelling direction, so the two must not be swapped.
    frame.sunDirection = forward * -1.0f;
    frame.sunColor[0] = sunColor.r * intensity;
    frame.sunColor[1] = sunColor.g * intensity;
    frame.sunColor[2] = sunColor.b * intensity;

    // the sky colours come from the sky material: its colour at the zenith, paler at the horizon
    const auto skyMaterial = RenderSettings::skybox();
    // Defaults for a scene without a sky material; ResolveSky gets their addresses so that it can
    // put the material's colours in their place.
    Color skyColor(0.42f, 0.68f, 0.97f, 1.0f);
    Color groundTint(0.05f, 0.1f, 0.2f, 1.0f);
    if (skyMaterial) materials_.ResolveSky(*skyMaterial, &skyColor, &groundTint);
    float* zenith = frame.zenith;
    float* horizon = frame.horizon;
    zenith[0] = skyColor.r * 0.78f;
    zenith[1] = skyColor.g * 0.82f;
    zenith[2] = std::min(1.0f, skyColor.b * 0.95f);
    // Moves each channel part of the way to white: red 0.42 becomes 0.42 + 0.58 * 0.62, about
    // 0.78. The ground below starts from 0.55 of that and adds its tint, giving about 0.43 + 0.05
    // = 0.48.
    horizon[0] = skyColor.r + (1 - skyColor.r) * 0.62f;
    horizon[1] = skyColor.g + (1 - skyColor.g) * 0.6f;
    horizon[2] = skyColor.b + (1 - skyColor.b) * 0.55f;
    frame.ground[0] = horizon[0] * 0.55f + groundTint.r;
    frame.ground[1] = horizon[1] * 0.55f + groundTint.g;
    frame.ground[2] = horizon[2] * 0.55f + groundTint.b;

    // one shadow map over what the first view sees up to the level's shadow distance, where
    // the shadows have faded out
    frame.shadowDistance = QualitySettings::shadowDistance();
    const ShadowFit::Result fit = ShadowFit::Fit(view, shadowBoxes_, forward, frame.shadowDistance,
                                                 QualitySettings::shadowMapSize());
    frame.lightViewProj = fit.lightViewProj;
    // Turns metres into the map's 0 to 1 depth: over a range of 60 units, 0.06 becomes 0.001. The
    // world-space offset therefore stays the same however deep the fit turns out.
    frame.shadowBias = kShadowBias / fit.depthRange;

    // batches: by shader, texture, tiling and mesh; shadow casters first inside each
    std::stable_sort(frame.opaque.begin(), frame.opaque.end(), [](const Item& a, const Item& b) {
        // The keys down to the geometry must be the same fields that the batch loop compares. A
        // field compared there but not sorted here would scatter equal items and split them into
        // many small batches.
        if (a.look.shader != b.look.shader) return a.look.shader < b.look.shader;
        if (a.look.texture.id != b.look.texture.id) return a.look.texture.id < b.look.texture.id;
        if (a.look.tiling[0] != b.look.tiling[0]) return a.look.tiling[0] < b.look.tiling[0];
        if (a.look.tiling[1] != b.look.tiling[1]) return a.look.tiling[1] < b.look.tiling[1];
        if (a.look.offset[0] != b.look.offset[0]) return a.look.offset[0] < b.look.offset[0];
        if (a.look.offset[1] != b.look.offset[1]) return a.look.offset[1] < b.look.offset[1];
        if (a.geometry != b.geometry) return a.geometry < b.geometry;
        // Casters come first within a batch, so the shadow pass can draw them as one run from the
        // batch's start.
        return a.casts > b.casts;
    });
    // Farthest first, so that nearer surfaces blend over the ones behind them.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    std::vector<InstanceData>& instances = frame.instances;
    std::vector<SceneFrame::Batch>& batches = frame.batches;
    instances.clear();
    batches.clear();
    for (const Item& item : frame.opaque) {
        // Compares with the last batch only, which is enough because sorting has put equal items
        // side by side. `casts` is left out on purpose of the sort above: a batch may hold both
        // kinds.
        const bool same = !batches.empty() && batches.back().shader == item.look.shader &&
                          batches.back().texture.id == item.look.texture.id &&
                          batches.back().tiling[0] == item.look.tiling[0] &&
                          batches.back().tiling[1] == item.look.tiling[1] &&
                          batches.back().offset[0] == item.look.offset[0] &&
                          batches.back().offset[1] == item.look.offset[1] && batches.back().geometry == item.geometry;
        // A new batch starts at the current end of `instances`, with count and casters at 0. Three
        // casters followed by two others of the same look end as count 5 and casters 3, with the
        // casters in the first three places.
        if (!same)
            batches.push_back({item.look.shader, item.look.texture, {item.look.tiling[0], item.look.tiling[1]},
                               {item.look.offset[0], item.look.offset[1]}, item.geometry,
                               static_cast<int>(instances.size()), 0, 0});
        ++batches.back().count;
        if (item.casts) ++batches.back().casters;
        instances.push_back(item.instance);
    }
    // Transparent instances follow the opaque ones in the order of frame.transparent, one for one,
    // so index transparentFirst + i belongs to item i. They are not batched, as that would disturb
    // the depth order.
    frame.transparentFirst = static_cast<int>(instances.size());
    for (const Item& item : frame.transparent) instances.push_back(item.instance);
}

// Adds particles to frame.instances behind what CollectWorld put there, and turns lines into
// triangles facing the first view's eye. Running it before CollectWorld would lose the particles,
// since that pass clears the instances while the batches would still point at them.
void SceneCollector::CollectEffects(SceneFrame& frame) {
    frame.particles.clear();
    frame.ribbons.clear();
    const SceneFrame::View& view = frame.views.front();
    const Vector3 eye = view.position;
    std::vector<const ParticleSystem::Particle*> order;
    for (ParticleSystem* system : ParticleSystem::All()) {
        if (!system->isActiveAndEnabled() || system->IsDestroyed() || system->particleCount() == 0) continue;
        const MaterialLook look = materials_.Resolve(system->material.get());
        const Material* m = system->material.get();
        const Color tint = look.magenta ? kMagenta : m ? m->color : Color::white();
        SceneFrame::ParticleBatch batch;
        // Taken before any particle is added, so the batch covers first up to first + count.
        batch.first = static_cast<int>(frame.instances.size());
        batch.count = system->particleCount();
        batch.texture = look.texture;
        // The magenta case counts as textured too, so the texture that Resolve chose for it is
        // used.
        batch.textured = look.magenta || (m && !m->texture.empty());
        batch.additive = look.additive;
        order.clear();
        for (const ParticleSystem::Particle& p : system->particles()) order.push_back(&p);
        // blended ones far first; added ones in any order
        if (!batch.additive)
            std::stable_sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
                return (a->position - eye).sqrMagnitude() > (b->position - eye).sqrMagnitude();
            });
        for (const ParticleSystem::Particle* p : order) {
            const Color c = system->ColorOf(*p);
            InstanceData d{};
            // Not a usable transform: only the size at 0, the position at 12 to 14 and the 1 at 15
            // are set. Multiplying a mesh by it would flatten the mesh, so whatever draws
            // particles has to take size and position out and spread the corners itself.
            d.model[0] = system->SizeOf(*p);
            d.model[12] = p->position.x;
            d.model[13] = p->position.y;
            d.model[14] = p->position.z;
            d.model[15] = 1;
            d.color[0] = c.r * tint.r;
            d.color[1] = c.g * tint.g;
            d.color[2] = c.b * tint.b;
            d.color[3] = c.a * tint.a;
            frame.instances.push_back(d);
        }
        frame.particles.push_back(batch);
    }
    for (LineRenderer* line : LineRenderer::All()) {
        // Two points are the least that make a segment, and they also keep n - 1 from being 0
        // where `edge` divides by it.
        if (!line->enabled() || line->IsDestroyed() || line->positionCount() < 2 ||
            !line->gameObject()->activeInHierarchy())
            continue;
        const Material* m = line->sharedMaterial.get();
        const Color tint = m ? m->color : Color::white();
        std::vector<Vector3> points = line->WorldPositions();
        // Repeating the first point at the end makes the closing segment come out of the same loop
        // as the others.
        if (line->loop) points.push_back(points.front());
        const size_t n = points.size();
        // each point's band edge: across the line's direction there and the way to the eye
        auto edge = [&](size_t i, Vector3* left, Vector3* right, LineVertex* a, LineVertex* b) {
            // The direction runs from the previous point to the next, so a bend gets one edge
            // shared by both segments. At the ends the indices are held inside the list, which
            // leaves the direction of the single neighbouring segment.
            const Vector3 ahead = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
            Vector3 side = Vector3::Cross(ahead, eye - points[i]);
            const float length = side.magnitude();
            // The cross product vanishes when neighbouring points coincide or the line runs
            // straight at the eye. The band then narrows to nothing at that point instead of
            // dividing by zero.
            side = length > 1e-6f ? side * (1.0f / length) : Vector3::zero();
            // Runs from 0 to 1 by point number, not by length: the second of five points has t =
            // 0.25 wherever it lies. With widths 0.2 and 0.6 the band is 0.3 wide there, so `half`
            // is 0.15.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const float half = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t);
            *left = points[i] + side * half;
            *right = points[i] - side * half;
            const Color c(line->startColor.r + (line->endColor.r - line->startColor.r) * t,
                          line->startColor.g + (line->endColor.g - line->startColor.g) * t,
                          line->startColor.b + (line->endColor.b - line->startColor.b) * t,
                          line->startColor.a + (line->endColor.a - line->startColor.a) * t);
            const uint8_t rgba[4] = {Byte(c.r * tint.r), Byte(c.g * tint.g), Byte(c.b * tint.b),
                                     Byte(c.a * tint.a)};
            for (LineVertex* v : {a, b}) std::copy(rgba, rgba + 4, v->color);
        };
        Vector3 l0, r0;
        LineVertex a0{}, b0{};
        edge(0, &l0, &r0, &a0, &b0);
        for (size_t i = 1; i < n; ++i) {
            Vector3 l1, r1;
            LineVertex a1{}, b1{};
            edge(i, &l1, &r1, &a1, &b1);
            // Takes the vertex by value, so one coloured vertex can be stored several times and
            // gets its position only in the copy.
            auto put = [&](LineVertex v, Vector3 p) {
                v.position[0] = p.x;
                v.position[1] = p.y;
                v.position[2] = p.z;
                frame.ribbons.push_back(v);
            };
            // Two separate triangles per segment, so n points add 6 * (n - 1) vertices: four
            // points give 18. As no strip is used, all lines can follow one another in one list
            // without a join between them.
            put(a0, l0), put(b0, r0), put(a1, l1);
            put(a1, l1), put(b0, r0), put(b1, r1);
            // The far edge becomes the near edge of the next segment, so neighbours meet exactly
            // and each edge is worked out once.
            l0 = l1, r0 = r1, a0 = a1, b0 = b1;
        }
    }
}

// Projects each text label with the first view and keeps its screen position, pixel height and
// faded colour. Texts far outside the picture or behind the camera are dropped.
void SceneCollector::CollectLabels(SceneFrame& frame) {
    const SceneFrame::View& view = frame.views.front();
    frame.labels.clear();
    // Pixels that one world unit covers at depth 1; dividing by 360 rather than 180 gives half the
    // angle in radians. For 50 degrees and 1000 pixels it is 1000 / (2 * 0.466), about 1072.
    const float focal = static_cast<float>(view.viewport[3]) / (2.0f * std::tan(view.fieldOfView * Mathf::PI / 360.0f));
    WalkScenes([&](GameObject* object) {
        const TextMesh* mesh = object->GetComponent<TextMesh>();
        if (!mesh || mesh->text().empty()) return;
        const Vector3 world = object->transform()->position();
        Vector3 clip = view.viewProjection.MultiplyPoint(world);
        const Vector3 inView = view.view.MultiplyPoint3x4(world);
        const float depth = -inView.z;
        // The depth test is needed besides the other two, since a point behind the camera can
        // still project into the picture. The limit of 1.3 instead of 1 keeps labels whose anchor
        // is just past the edge but whose text may reach in.
        if (depth <= 0.05f || std::fabs(clip.x) > 1.3f || std::fabs(clip.y) > 1.3f) return;
        // Maps -1 to 1 onto the viewport: clip.x = 0.5 in a viewport 800 wide lands 600 pixels
        // from its left side. z holds the depth in world units for the sort at the end.
        const Vector3 screen(view.viewport[0] + (clip.x * 0.5f + 0.5f) * view.viewport[2],
                             view.viewport[1] + (clip.y * 0.5f + 0.5f) * view.viewport[3], depth);
        // one font unit of characterSize is a tenth of a world unit, as on the label's own font size
        const float fontSize = mesh->fontSize > 0 ? static_cast<float>(mesh->fontSize) : 13.0f;
        // With characterSize 1, font size 13 and scale 1 this is 0.585 world units.
        const float worldHeight = mesh->characterSize * fontSize * 0.045f * object->transform()->lossyScale().y;
        SceneFrame::Label label;
        label.text = mesh->text();
        label.anchor = static_cast<int>(mesh->anchor);
        label.color = mesh->color;
        const float far = std::clamp((depth - kLabelFadeStart) / (kLabelFadeEnd - kLabelFadeStart), 0.0f, 1.0f);
        // Fades down to kLabelFarAlpha of the label's own alpha and no further, so distant labels
        // keep that share of it.
        label.color.a *= 1.0f - far * (1.0f - kLabelFarAlpha);
        label.screen = screen;
        // Size shrinks with depth but stays between 9 and 96 pixels. A height of 0.585 with a
        // focal value of 1072 gives about 63 pixels at depth 10; at depth 100 it would be about 6
        // and is raised to 9.
        label.pixels = std::clamp(worldHeight * focal / depth, 9.0f, 96.0f);
        frame.labels.push_back(std::move(label));
    });
    // Farthest first, so nearer labels are drawn over those behind them.
    std::stable_sort(frame.labels.begin(), frame.labels.end(),
                     [](const SceneFrame::Label& a, const SceneFrame::Label& b) { return a.screen.z > b.screen.z; });
}

// Finds the root canvases, orders them from bottom to top and flattens each into elements in
// drawing order. Positions are resolved to world corners or, for world-space canvases, to the main
// camera's screen.
void SceneCollector::CollectCanvases(SceneFrame& frame) {
    frame.canvas.clear();
    frame.canvases = 0;
    struct Root {
        Canvas* canvas;
        int order;
    };
    std::vector<Root> roots;
    WalkScenes([&](GameObject* object) {
        // Only roots are listed: the walk below a root reaches nested canvases as well, so listing
        // those too would draw their content twice.
        if (auto* c = object->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            roots.push_back({c, c->sortingOrder});
    });
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return Canvas::DrawsBelow(*a.canvas, *b.canvas); });
    const Camera* mainCamera = Camera::main();
    for (const Root& root : roots) {
        const bool world = root.canvas->renderMode == Canvas::RenderMode::WorldSpace;
        // A world-space canvas can only be placed through the main camera; without one it is
        // skipped and not counted.
        if (world && !mainCamera) continue;
        // the canvas's layout is recomputed at the drawable size before drawing
        if (!world) root.canvas->LayoutNow();
        ++frame.canvases;
        // Read after LayoutNow, as are the corners below, so that both belong to the layout just
        // computed.
        const float scale = root.canvas->scaleFactor();
        // Parents are visited before children and elements are appended in that order, so a child
        // is drawn over its parent.
        Walk(root.canvas->gameObject(), [&](GameObject* object) {
            auto* rect = object->GetComponent<RectTransform>();
            // Returning here, or at the alpha test below, skips this object alone; Walk still goes
            // on to its children, which are judged by themselves.
            if (!rect) return;
            const float alpha = CanvasGroup::EffectiveAlpha(object);
            if (alpha <= 0.0f) return;
            std::array<Vector3, 4> corners = rect->GetWorldCorners();
            if (world)
                for (Vector3& c : corners) c = mainCamera->WorldToScreenPoint(c);
            // Appends an element with the shared values filled in. Use the reference only until
            // the next append, which may move the storage; each block below finishes with its own
            // before asking for another.
            const auto element = [&](const Color& c) -> SceneFrame::CanvasElement& {
                SceneFrame::CanvasElement& e = frame.canvas.emplace_back();
                e.corners = corners;
                e.scale = scale;
                e.color[0] = Byte(c.r);
                e.color[1] = Byte(c.g);
                e.color[2] = Byte(c.b);
                // The group's alpha fades the element through its alpha only; the colour channels
                // stay as they are.
                e.color[3] = Byte(c.a * alpha);
                return e;
            };
            // An object holding several of these components gets its image first, the raw image
            // over it and the text on top.
            if (auto* image = object->GetComponent<Image>(); image && image->isActiveAndEnabled()) {
                SceneFrame::CanvasElement& e = element(image->drawColor());
                // An image without a sprite keeps the white texture, so it shows as a plain
                // rectangle in its draw colour.
                e.texture = materials_.white();
                bool ok = true;
                if (!image->sprite.empty()) e.texture = materials_.Texture(image->sprite, &ok);
                e.magenta = !ok;
                e.sliced = image->sliced && !image->sprite.empty();
            }
            if (auto* raw = object->GetComponent<RawImage>(); raw && raw->isActiveAndEnabled() && !raw->texture().empty()) {
                SceneFrame::CanvasElement& e = element(raw->drawColor());
                bool ok = true;
                e.texture = materials_.Texture(raw->texture(), &ok);
                e.magenta = !ok;
                const Rect& r = raw->uvRect;
                // Turns origin and size into two corners: x = 0.25 with width 0.5 becomes 0.25 to
                // 0.75.
                e.uv[0] = r.x;
                e.uv[1] = r.y;
                e.uv[2] = r.x + r.width;
                e.uv[3] = r.y + r.height;
            }
            if (auto* label = object->GetComponent<Text>(); label && label->isActiveAndEnabled() && !label->text().empty()) {
                SceneFrame::CanvasElement& e = element(label->drawColor());
                e.isText = true;
                e.text = label->text();
                e.alignment = static_cast<int>(label->alignment);
                e.bestFit = label->resizeTextForBestFit;
                e.minSize = label->resizeTextMinSize;
                e.maxSize = label->resizeTextMaxSize;
                // Sizes are passed on as set on the component; the canvas scale travels beside
                // them in e.scale and is not multiplied in here.
                e.fontSize = label->fontSize;
            }
        });
    }
}

}  // namespace engine
