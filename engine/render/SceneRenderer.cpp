#include "engine/render/SceneRenderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMesh.h"
#include "engine/render/TextSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

const Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
// the sun of a scene without a light: a warm afternoon sun
Quaternion DefaultSunRotation() { return Quaternion::Euler(52.0f, -35.0f, 0.0f); }
// beyond this many units from the camera avatars are drawn coarse
constexpr float kDetailDistance = 26.0f;

void Store(const Matrix4x4& m, float* out) { std::copy(m.m.begin(), m.m.end(), out); }

// world-to-view for a pose looking along its +z: view space looks down -z
Matrix4x4 ViewFromPose(Vector3 position, Quaternion rotation) {
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(position, rotation, Vector3(1, 1, 1)).inverse();
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// every scene object that is active in the hierarchy, parents before children
template <class F>
void Walk(GameObject* object, const F& visit) {
    if (!object || !object->activeInHierarchy()) return;
    visit(object);
    for (Transform* child : object->transform()->children()) Walk(child->gameObject(), visit);
}

template <class F>
void WalkScenes(const F& visit) {
    World* current = World::CurrentOrNull();
    if (!current) return;
    World& world = *current;
    if (Scene* s = world.activeScene())
        for (GameObject* root : s->GetRootGameObjects()) Walk(root, visit);
    if (Scene* s = world.dontDestroyOnLoadScene(); s && s != world.activeScene())
        for (GameObject* root : s->GetRootGameObjects()) Walk(root, visit);
}

// The procedural pose of a primitive avatar, in the avatar's own space (origin at the feet):
// a breathing idle, a bouncing lean for running, a hop-and-spin dance, a stretch in the air.
Matrix4x4 AvatarPose(Animator* animator) {
    if (!animator) return Matrix4x4::identity();
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    const float t = state.length > 0 ? animator->currentStateTime() / state.length : 0.0f;
    const float phase = 2 * Mathf::PI * t;
    Vector3 offset, scale(1, 1, 1);
    Quaternion rotation = Quaternion::identity();
    if (state.IsName("Run")) {
        offset.y = 0.12f * std::fabs(std::sin(phase));
        rotation = Quaternion::Euler(14.0f, 0.0f, 6.0f * std::sin(phase));
        scale = Vector3(1.0f, 1.0f - 0.05f * std::cos(2 * phase), 1.0f);
    } else if (state.IsName("Dance")) {
        offset.y = 0.25f * std::fabs(std::sin(2 * phase));
        rotation = Quaternion::Euler(0.0f, 360.0f * t, 14.0f * std::sin(2 * phase));
        scale = Vector3(1.0f + 0.06f * std::cos(4 * phase), 1.0f - 0.06f * std::cos(4 * phase), 1.0f);
    } else if (state.IsName("Jump") || state.IsName("Fall")) {
        const float k = std::sin(std::min(t, 1.0f) * Mathf::PI);
        scale = Vector3(1.0f - 0.1f * k, 1.0f + 0.16f * k, 1.0f - 0.1f * k);
        rotation = Quaternion::Euler(-8.0f * k, 0.0f, 0.0f);
    } else {
        const float b = std::sin(phase);
        scale = Vector3(1.0f + 0.015f * b, 1.0f + 0.025f * b, 1.0f + 0.015f * b);
        rotation = Quaternion::Euler(0.0f, 0.0f, 2.0f * std::sin(phase * 0.5f));
    }
    return Matrix4x4::TRS(offset, rotation, scale);
}

InstanceData MakeInstance(const Matrix4x4& model, Color color, Color emission, bool receive) {
    InstanceData d{};
    Store(model, d.model);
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

}  // namespace

SceneRenderer::SceneRenderer(RenderDevice& device) : device_(device) {
    lit_ = device_.CreateShader(Shaders::Lit());
    unlit_ = device_.CreateShader(Shaders::Unlit());
    depth_ = device_.CreateShader(Shaders::ShadowDepth());
    sky_ = device_.CreateShader(Shaders::Sky());
    ui_ = device_.CreateShader(Shaders::Ui());

    BufferDesc inst;
    inst.kind = BufferKind::Instance;
    inst.dynamic = true;
    inst.sizeBytes = sizeof(InstanceData) * 256;
    instances_ = device_.CreateBuffer(inst);
    for (int i = 0; i < kGeometries; ++i) {
        const PrimitiveGeometry g = i == kLowSphere    ? PrimitiveGeometry::Sphere(10, 6)
                                    : i == kLowCapsule ? PrimitiveGeometry::Capsule(10, 6)
                                                       : PrimitiveGeometry::Build(static_cast<PrimitiveType>(i));
        BufferDesc v;
        v.data = g.vertices.data();
        v.sizeBytes = g.vertices.size() * sizeof(MeshVertex);
        meshVertices_[i] = device_.CreateBuffer(v);
        BufferDesc ix;
        ix.kind = BufferKind::Index;
        ix.data = g.indices.data();
        ix.sizeBytes = g.indices.size() * sizeof(uint32_t);
        meshIndices_[i] = device_.CreateBuffer(ix);
        meshIndexCount_[i] = static_cast<int>(g.indices.size());
        GeometryDesc gd;
        gd.vertices = meshVertices_[i];
        gd.indices = meshIndices_[i];
        gd.instances = instances_;
        meshes_[i] = device_.CreateGeometry(gd);
    }
    const MeshVertex tri[3] = {{{-1, -1, 0}, {0, 0, 1}, {0, 0}}, {{3, -1, 0}, {0, 0, 1}, {2, 0}}, {{-1, 3, 0}, {0, 0, 1}, {0, 2}}};
    BufferDesc fv;
    fv.data = tri;
    fv.sizeBytes = sizeof tri;
    fullscreenVertices_ = device_.CreateBuffer(fv);
    GeometryDesc fg;
    fg.vertices = fullscreenVertices_;
    fullscreen_ = device_.CreateGeometry(fg);

    BufferDesc uv;
    uv.dynamic = true;
    uv.sizeBytes = sizeof(UiVertex) * 6 * 256;
    uiVertices_ = device_.CreateBuffer(uv);
    GeometryDesc ug;
    ug.layout = VertexLayout::Ui;
    ug.vertices = uiVertices_;
    uiGeometry_ = device_.CreateGeometry(ug);

    const uint8_t white[4] = {255, 255, 255, 255};
    TextureDesc wd;
    wd.pixels = white;
    white_ = device_.CreateTexture(wd);
    text_ = std::make_unique<TextSystem>(device_);
}

SceneRenderer::~SceneRenderer() {
    text_.reset();
    for (auto& [path, t] : textures_) device_.DestroyTexture(t);
    device_.DestroyRenderTarget(frame_);
    device_.DestroyRenderTarget(shadow_);
    for (int i = 0; i < kGeometries; ++i) {
        device_.DestroyGeometry(meshes_[i]);
        device_.DestroyBuffer(meshVertices_[i]);
        device_.DestroyBuffer(meshIndices_[i]);
    }
    device_.DestroyGeometry(fullscreen_);
    device_.DestroyGeometry(uiGeometry_);
    device_.DestroyBuffer(fullscreenVertices_);
    device_.DestroyBuffer(uiVertices_);
    device_.DestroyBuffer(instances_);
    device_.DestroyTexture(white_);
    for (ShaderHandle s : {lit_, unlit_, depth_, sky_, ui_}) device_.DestroyShader(s);
}

SceneRenderer::View SceneRenderer::FallbackView(int width, int height) {
    View v;
    v.view = DefaultView(&v.position);
    v.fieldOfView = 50.0f;
    v.projection = Matrix4x4::Perspective(v.fieldOfView, static_cast<float>(width) / static_cast<float>(height), 0.3f,
                                          500.0f);
    v.viewport[2] = width;
    v.viewport[3] = height;
    return v;
}

Matrix4x4 SceneRenderer::DefaultView(Vector3* position) {
    const Vector3 eye(0.0f, 16.0f, -17.0f);
    if (position) *position = eye;
    return ViewFromPose(eye, Quaternion::LookRotation(Vector3(0, -0.5f, 0) - eye));
}

void SceneRenderer::EnsureTargets(int width, int height, int shadowSize) {
    // the frame target is only needed when the frame is read back or copied to the window
    const bool wanted = !drawToWindow_ || captureNext_;
    frameWidth_ = width;
    frameHeight_ = height;
    if (wanted && (width != targetWidth_ || height != targetHeight_ || !frame_)) {
        device_.DestroyRenderTarget(frame_);
        RenderTargetDesc d;
        d.width = width;
        d.height = height;
        frame_ = device_.CreateRenderTarget(d);
        targetWidth_ = width;
        targetHeight_ = height;
    }
    if (shadowSize != shadowSize_) {
        device_.DestroyRenderTarget(shadow_);
        shadow_ = {};
        if (shadowSize > 0) {
            RenderTargetDesc d;
            d.width = d.height = shadowSize;
            d.color = false;
            d.depthTexture = true;
            shadow_ = device_.CreateRenderTarget(d);
        }
        shadowSize_ = shadowSize;
    }
}

void SceneRenderer::Prewarm(int width, int height, int shadowSize) {
    width = std::max(1, width);
    height = std::max(1, height);
    EnsureTargets(width, height, shadowSize);
    const RenderTargetHandle target = drawToWindow_ ? RenderTargetHandle{} : frame_;
    View v = FallbackView(width, height);
    v.viewProjection = v.projection * v.view;
    // a corner of the targets is enough: the driver's code depends on the pipeline, not on how
    // much of the target is drawn
    v.viewport[2] = std::min(width, 32);
    v.viewport[3] = std::min(height, 32);

    // one lit cube that casts and receives, seen by the default view in the default light
    const Vector3 forward = (DefaultSunRotation() * Vector3::forward()).normalized();
    sunDirection_ = forward * -1.0f;
    std::fill(std::begin(sunColor_), std::end(sunColor_), 1.0f);
    std::fill(std::begin(zenith_), std::end(zenith_), 0.5f);
    std::fill(std::begin(horizon_), std::end(horizon_), 0.8f);
    std::fill(std::begin(ground_), std::end(ground_), 0.4f);
    lightViewProj_ = Matrix4x4::Ortho(-10, 10, -10, 10, 5, 35) *
                     ViewFromPose(forward * -20.0f, Quaternion::LookRotation(forward));
    shadowStrength_ = 0.6f;
    shadowsOn_ = static_cast<bool>(shadow_);
    ambient_ = 1.0f;
    instanceData_.assign(1, MakeInstance(Matrix4x4::identity(), Color(0.8f, 0.8f, 0.8f, 1), Color::black(), true));
    device_.UpdateBuffer(instances_, instanceData_.data(), sizeof(InstanceData));
    batches_.assign(1, Batch{0, white_, {1, 1}, static_cast<int>(PrimitiveType::Cube), 0, 1, 1});

    // The shadow map is not cleared (every frame clears it first); the window is, as a frame's
    // first view clears it: drawing over a cleared target takes code of its own.
    ShadowPass(std::min(shadowSize_, 32), false);
    PassDesc pass;
    pass.target = target;
    std::copy(v.viewport, v.viewport + 4, pass.viewport);
    pass.clearColor = pass.clearDepth = true;
    device_.BeginPass(pass);
    DrawOpaque(v);
    DrawSky(v);
    // the interface pass: a plain quad as images draw, a glyph quad as text does
    PassDesc ui;
    ui.target = target;
    std::copy(v.viewport, v.viewport + 4, ui.viewport);
    device_.BeginPass(ui);
    const Vector3 corners[4] = {{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}};
    const float uv[4] = {0, 0, 1, 1};
    const uint8_t color[4] = {255, 255, 255, 255};
    Quad(corners, uv, color, white_);
    Quad(corners, uv, color, text_->atlas());
    FlushUi();

    // Nothing of it stays: the frame scratch is emptied, and the driver is done with it, so the
    // first frame waits for no buffer the warm-up used.
    device_.ReadPixels(target, 0, 0, 1, 1);
    batches_.clear();
    instanceData_.clear();
    opaqueUniforms_ = {};
    shadowsOn_ = false;
    info_ = {};
    device_.ResetStats();
}

TextureHandle SceneRenderer::LoadTexture(const std::string& path, bool* ok) {
    *ok = true;
    if (auto it = textures_.find(path); it != textures_.end()) {
        *ok = static_cast<bool>(it->second);
        return it->second;
    }
    const std::filesystem::path file = Resources::root() / (path + ".png");
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    TextureHandle handle;
    if (!pixels) {
        if (reported_.insert("texture:" + path).second)
            Log::Error("texture " + file.string() + " cannot be loaded (" + stbi_failure_reason() +
                       "); drawing it magenta");
    } else {
        TextureDesc d;
        d.width = w;
        d.height = h;
        d.pixels = pixels;
        d.repeat = true;
        d.mipmaps = true;
        handle = device_.CreateTexture(d);
        stbi_image_free(pixels);
    }
    textures_[path] = handle;
    *ok = static_cast<bool>(handle);
    return handle;
}

SceneRenderer::Resolved SceneRenderer::Resolve(const Material* material) {
    Resolved r;
    r.texture = white_;
    if (!material) return r;
    const std::string& shader = material->shader;
    if (shader == "Standard") {
        r.shader = 0;
    } else if (shader == "Transparent") {
        r.shader = 0;
        r.transparent = true;
    } else if (shader == "Unlit") {
        r.shader = 1;
    } else {
        // named only here: Resolve runs for every renderer every frame
        const std::string label =
            material->resourcePath().empty() ? std::string("(unnamed)") : material->resourcePath();
        if (reported_.insert("shader:" + label).second)
            Log::Error("material " + label + ": unknown shader '" + shader + "'; drawing it magenta");
        r.magenta = true;
    }
    if (!material->texture.empty() && !r.magenta) {
        bool ok = true;
        r.texture = LoadTexture(material->texture, &ok);
        if (!ok) r.magenta = true;
    }
    if ((r.shader == 0 && !lit_) || (r.shader == 1 && !unlit_)) r.magenta = true;
    if (r.magenta) {
        r.shader = 1;
        r.transparent = false;
        r.texture = white_;
    }
    r.tiling[0] = material->tiling.x;
    r.tiling[1] = material->tiling.y;
    return r;
}

void SceneRenderer::Collect(const View& view) {
    opaque_.clear();
    transparent_.clear();
    Bounds box;
    bool haveBox = false;
    const Light* sun = nullptr;
    WalkScenes([&](GameObject* object) {
        if (!sun)
            if (auto* l = object->GetComponent<Light>(); l && l->enabled()) sun = l;
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<Renderer*>(component.get());
            if (!renderer || !renderer->enabled() || renderer->IsDestroyed()) continue;
            auto* primitive = dynamic_cast<PrimitiveRenderer*>(renderer);
            if (!primitive) continue;
            const Material* material = renderer->material.get();
            Item item;
            item.look = Resolve(material);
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
                model = parentWorld * AvatarPose(animator) *
                        Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
            }
            const Color color = item.look.magenta ? kMagenta : material ? material->color : Color(0.8f, 0.8f, 0.8f, 1);
            const Color emission = item.look.magenta || !material ? Color::black() : material->emission;
            item.instance = MakeInstance(model, color, emission, renderer->receiveShadows);
            const Vector3 p = model.GetPosition();
            item.distance = (p - view.position).sqrMagnitude();
            // far avatars are a few dozen pixels tall: a coarse body and no eyes look the same
            const bool far = item.distance > kDetailDistance * kDetailDistance;
            if (far && item.geometry == static_cast<int>(PrimitiveType::Capsule)) item.geometry = kLowCapsule;
            const Bounds b = renderer->bounds();
            if (!haveBox) {
                box = b;
                haveBox = true;
            } else {
                box.Encapsulate(b);
            }
            ++info_.renderers;
            if (shadowOnly) {
                item.instance.color[3] = 0;  // drawn into the shadow map only
                item.look.shader = 2;
            }
            if (item.look.transparent || color.a < 0.999f) {
                if (!shadowOnly) transparent_.push_back(item);
            } else {
                opaque_.push_back(item);
            }
            // eyes: two white spheres with dark pupils on the front of an opaque lit body
            if (avatar && !far && !item.look.transparent && !item.look.magenta && !shadowOnly) {
                for (float side : {-1.0f, 1.0f}) {
                    Item eye;
                    eye.look.texture = white_;
                    eye.geometry = kLowSphere;
                    eye.casts = false;
                    const Matrix4x4 white = model * Matrix4x4::TRS(Vector3(0.17f * side, 0.62f, 0.38f),
                                                                   Quaternion::identity(), Vector3(0.26f, 0.3f, 0.18f));
                    eye.instance = MakeInstance(white, Color(0.98f, 0.98f, 0.98f, 1), Color(0.1f, 0.1f, 0.1f), false);
                    opaque_.push_back(eye);
                    const Matrix4x4 pupil = model * Matrix4x4::TRS(Vector3(0.17f * side, 0.63f, 0.45f),
                                                                   Quaternion::identity(), Vector3(0.13f, 0.16f, 0.1f));
                    eye.instance = MakeInstance(pupil, Color(0.08f, 0.08f, 0.12f, 1), Color::black(), false);
                    opaque_.push_back(eye);
                }
            }
        }
    });

    // the sun: the scene's light, else a warm afternoon sun
    Quaternion sunRotation = DefaultSunRotation();
    Color sunColor(1.0f, 0.95f, 0.86f, 1.0f);
    float intensity = 1.05f;
    shadowStrength_ = 0.62f;
    if (sun) {
        sunRotation = sun->transform()->rotation();
        sunColor = sun->color;
        intensity = sun->intensity;
        shadowStrength_ = sun->shadowStrength;
    }
    const Vector3 forward = (sunRotation * Vector3::forward()).normalized();
    sunDirection_ = forward * -1.0f;
    sunColor_[0] = sunColor.r * intensity;
    sunColor_[1] = sunColor.g * intensity;
    sunColor_[2] = sunColor.b * intensity;

    // the sky colours come from the sky material: its colour at the zenith, paler at the horizon
    const auto skyMaterial = RenderSettings::skybox();
    Color skyColor(0.42f, 0.68f, 0.97f, 1.0f);
    Color groundTint(0.05f, 0.1f, 0.2f, 1.0f);
    if (skyMaterial) {
        if (skyMaterial->shader != "Skybox" && reported_.insert("sky:" + skyMaterial->resourcePath()).second)
            Log::Warning("sky material " + skyMaterial->resourcePath() + " uses shader '" + skyMaterial->shader +
                         "', not Skybox; drawing its colour as the sky");
        skyColor = skyMaterial->color;
        groundTint = skyMaterial->emission;
    }
    zenith_[0] = skyColor.r * 0.78f;
    zenith_[1] = skyColor.g * 0.82f;
    zenith_[2] = std::min(1.0f, skyColor.b * 0.95f);
    horizon_[0] = skyColor.r + (1 - skyColor.r) * 0.62f;
    horizon_[1] = skyColor.g + (1 - skyColor.g) * 0.6f;
    horizon_[2] = skyColor.b + (1 - skyColor.b) * 0.55f;
    ground_[0] = horizon_[0] * 0.55f + groundTint.r;
    ground_[1] = horizon_[1] * 0.55f + groundTint.g;
    ground_[2] = horizon_[2] * 0.55f + groundTint.b;

    // one shadow map over what is drawn: a box around the scene seen from the sun
    sceneCenter_ = haveBox ? box.center : Vector3::zero();
    sceneRadius_ = haveBox ? std::max(1.0f, box.extents.magnitude()) : 10.0f;
    // a huge box (a far backdrop) would blur every shadow; keep the map on the play area
    sceneRadius_ = std::min(sceneRadius_, 40.0f);
    const Vector3 eye = sceneCenter_ - forward * (sceneRadius_ * 2.0f);
    const Matrix4x4 lightView = ViewFromPose(eye, Quaternion::LookRotation(forward));
    const Matrix4x4 lightProj = Matrix4x4::Ortho(-sceneRadius_, sceneRadius_, -sceneRadius_, sceneRadius_,
                                                 sceneRadius_ * 0.5f, sceneRadius_ * 3.5f);
    lightViewProj_ = lightProj * lightView;
    shadowsOn_ = shadow_ && shadowStrength_ > 0.0f && !opaque_.empty();

    // batches: by shader, texture, tiling and mesh; shadow casters first inside each
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.look.shader != b.look.shader) return a.look.shader < b.look.shader;
        if (a.look.texture.id != b.look.texture.id) return a.look.texture.id < b.look.texture.id;
        if (a.look.tiling[0] != b.look.tiling[0]) return a.look.tiling[0] < b.look.tiling[0];
        if (a.look.tiling[1] != b.look.tiling[1]) return a.look.tiling[1] < b.look.tiling[1];
        if (a.geometry != b.geometry) return a.geometry < b.geometry;
        return a.casts > b.casts;
    });
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    instanceData_.clear();
    batches_.clear();
    for (const Item& item : opaque_) {
        const bool same = !batches_.empty() && batches_.back().shader == item.look.shader &&
                          batches_.back().texture.id == item.look.texture.id &&
                          batches_.back().tiling[0] == item.look.tiling[0] &&
                          batches_.back().tiling[1] == item.look.tiling[1] && batches_.back().geometry == item.geometry;
        if (!same)
            batches_.push_back({item.look.shader, item.look.texture, {item.look.tiling[0], item.look.tiling[1]},
                                item.geometry, static_cast<int>(instanceData_.size()), 0, 0});
        ++batches_.back().count;
        if (item.casts) ++batches_.back().casters;
        instanceData_.push_back(item.instance);
    }
    for (const Item& item : transparent_) instanceData_.push_back(item.instance);
    if (!instanceData_.empty())
        device_.UpdateBuffer(instances_, instanceData_.data(), instanceData_.size() * sizeof(InstanceData));
}

void SceneRenderer::ShadowPass(int viewportSize, bool clear) {
    if (!shadowsOn_) return;
    PassDesc pass;
    pass.target = shadow_;
    pass.viewport[2] = pass.viewport[3] = viewportSize;
    pass.clearDepth = clear;
    device_.BeginPass(pass);
    UniformList u;
    u.Mat4("uLightViewProj", lightViewProj_.m.data());
    for (const Batch& b : batches_) {
        if (b.casters == 0) continue;
        // round bodies cast with their coarse meshes: a texel of the map is wider than what
        // the finer ones add to a silhouette, and the map is drawn again every frame
        int geometry = b.geometry;
        if (geometry == static_cast<int>(PrimitiveType::Capsule)) geometry = kLowCapsule;
        if (geometry == static_cast<int>(PrimitiveType::Sphere)) geometry = kLowSphere;
        DrawCall d;
        d.shader = depth_;
        d.geometry = meshes_[geometry];
        d.count = meshIndexCount_[geometry];
        d.instanceCount = b.casters;
        d.firstInstance = b.first;
        d.uniforms = &u;
        // back faces only: a surface never shadows itself (no acne), and a floor plane, having
        // no back, casts nothing
        d.cull = CullMode::Front;
        d.colorWrite = false;
        device_.Draw(d);
    }
    info_.shadows = true;
}

void SceneRenderer::DrawOpaque(const View& view) {
    const float ambient = ambient_;
    UniformList u;
    u.Mat4("uViewProj", view.viewProjection.m.data())
        .Mat4("uLightViewProj", lightViewProj_.m.data())
        .Vec3("uSunDirection", sunDirection_.x, sunDirection_.y, sunDirection_.z)
        .Vec3("uSunColor", sunColor_[0], sunColor_[1], sunColor_[2])
        .Vec3("uSkyColor", (zenith_[0] * 0.5f + horizon_[0] * 0.5f) * 0.55f * ambient,
              (zenith_[1] * 0.5f + horizon_[1] * 0.5f) * 0.55f * ambient,
              (zenith_[2] * 0.5f + horizon_[2] * 0.5f) * 0.55f * ambient)
        .Vec3("uGroundColor", 0.22f * ambient, 0.2f * ambient, 0.19f * ambient)
        .Vec3("uCameraPosition", view.position.x, view.position.y, view.position.z)
        .Vec3("uFogColor", horizon_[0], horizon_[1], horizon_[2])
        .Vec2("uFogRange", 45.0f, 140.0f)
        .Float("uShadowStrength", shadowsOn_ ? shadowStrength_ : 0.0f)
        .Sampler("uAlbedo", 0)
        .Sampler("uShadowMap", 1);
    const TextureHandle shadowTexture = shadowsOn_ ? device_.DepthTexture(shadow_) : TextureHandle{};
    std::vector<UniformList> tilings;
    tilings.reserve(batches_.size());
    for (const Batch& b : batches_) {
        if (b.shader == 2) continue;
        tilings.push_back(u);
        tilings.back().Vec2("uTiling", b.tiling[0], b.tiling[1]);
        DrawCall d;
        d.shader = b.shader == 0 ? lit_ : unlit_;
        d.geometry = meshes_[b.geometry];
        d.count = meshIndexCount_[b.geometry];
        d.instanceCount = b.count;
        d.firstInstance = b.first;
        d.textures[0] = b.texture;
        d.textures[1] = shadowTexture;
        d.uniforms = &tilings.back();
        device_.Draw(d);
        ++info_.batches;
    }
    opaqueUniforms_ = u;
}

void SceneRenderer::DrawSky(const View& view) {
    UniformList u;
    const Matrix4x4 inverse = view.viewProjection.inverse();
    u.Mat4("uInverseViewProj", inverse.m.data())
        .Vec3("uZenith", zenith_[0], zenith_[1], zenith_[2])
        .Vec3("uHorizon", horizon_[0], horizon_[1], horizon_[2])
        .Vec3("uGround", ground_[0], ground_[1], ground_[2])
        .Vec3("uSunDirection", sunDirection_.x, sunDirection_.y, sunDirection_.z)
        .Vec3("uSunColor", sunColor_[0], sunColor_[1], sunColor_[2]);
    DrawCall d;
    d.shader = sky_;
    d.geometry = fullscreen_;
    d.count = 3;
    d.uniforms = &u;
    d.cull = CullMode::None;
    d.depth = DepthMode::LessEqualTest;
    device_.Draw(d);
}

void SceneRenderer::DrawTransparent(const View&) {
    if (transparent_.empty()) return;
    const int base = static_cast<int>(instanceData_.size() - transparent_.size());
    UniformList u = opaqueUniforms_;
    u.Vec2("uTiling", 1, 1);
    const TextureHandle shadowTexture = shadowsOn_ ? device_.DepthTexture(shadow_) : TextureHandle{};
    for (size_t i = 0; i < transparent_.size(); ++i) {
        const Item& item = transparent_[i];
        DrawCall d;
        d.shader = item.look.shader == 1 ? unlit_ : lit_;
        d.geometry = meshes_[item.geometry];
        d.count = meshIndexCount_[item.geometry];
        d.instanceCount = 1;
        d.firstInstance = base + static_cast<int>(i);
        d.textures[0] = item.look.texture;
        d.textures[1] = shadowTexture;
        d.uniforms = &u;
        d.blend = BlendMode::Alpha;
        d.depth = DepthMode::Test;
        device_.Draw(d);
    }
}

void SceneRenderer::Quad(const Vector3 c[4], const float uv[4], const uint8_t color[4], TextureHandle texture) {
    if (uiBatches_.empty() || uiBatches_.back().texture.id != texture.id)
        uiBatches_.push_back({texture, static_cast<int>(uiData_.size()), 0});
    // corners: bottom-left, top-left, top-right, bottom-right
    const float us[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float vs[4] = {uv[1], uv[3], uv[3], uv[1]};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        UiVertex v;
        v.position[0] = c[k].x;
        v.position[1] = c[k].y;
        v.uv[0] = us[k];
        v.uv[1] = vs[k];
        std::copy(color, color + 4, v.color);
        uiData_.push_back(v);
    }
    uiBatches_.back().count += 6;
}

void SceneRenderer::FlushUi() {
    if (uiData_.empty()) return;
    text_->Upload();
    device_.UpdateBuffer(uiVertices_, uiData_.data(), uiData_.size() * sizeof(UiVertex));
    UniformList u;
    u.Vec2("uTargetSize", static_cast<float>(frameWidth_), static_cast<float>(frameHeight_)).Sampler("uTexture", 0);
    for (const UiBatch& b : uiBatches_) {
        DrawCall d;
        d.shader = ui_;
        d.geometry = uiGeometry_;
        d.first = b.first;
        d.count = b.count;
        d.textures[0] = b.texture;
        d.uniforms = &u;
        d.blend = BlendMode::Alpha;
        d.cull = CullMode::None;
        d.depth = DepthMode::Off;
        device_.Draw(d);
    }
    uiData_.clear();
    uiBatches_.clear();
}

void SceneRenderer::DrawLabels(const View& view) {
    struct Label {
        const TextMesh* mesh;
        Vector3 screen;
        float pixels;
    };
    std::vector<Label> labels;
    const float focal = static_cast<float>(view.viewport[3]) / (2.0f * std::tan(view.fieldOfView * Mathf::PI / 360.0f));
    WalkScenes([&](GameObject* object) {
        const TextMesh* mesh = object->GetComponent<TextMesh>();
        if (!mesh || mesh->text().empty()) return;
        const Vector3 world = object->transform()->position();
        Vector3 clip = view.viewProjection.MultiplyPoint(world);
        const Vector3 inView = view.view.MultiplyPoint3x4(world);
        const float depth = -inView.z;
        if (depth <= 0.05f || std::fabs(clip.x) > 1.3f || std::fabs(clip.y) > 1.3f) return;
        const Vector3 screen(view.viewport[0] + (clip.x * 0.5f + 0.5f) * view.viewport[2],
                             view.viewport[1] + (clip.y * 0.5f + 0.5f) * view.viewport[3], depth);
        // one font unit of characterSize is a tenth of a world unit, as on the label's own font size
        const float fontSize = mesh->fontSize > 0 ? static_cast<float>(mesh->fontSize) : 13.0f;
        const float worldHeight = mesh->characterSize * fontSize * 0.045f * object->transform()->lossyScale().y;
        labels.push_back({mesh, screen, std::clamp(worldHeight * focal / depth, 9.0f, 96.0f)});
    });
    // far labels first, so near ones read on top
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.screen.z > b.screen.z; });
    for (const Label& l : labels) {
        const int anchor = static_cast<int>(l.mesh->anchor);
        const float ax = static_cast<float>(anchor % 3) * 0.5f;
        const float ay = static_cast<float>(anchor / 3) * 0.5f;  // 0 upper, 1 lower
        const TextLayoutResult layout = text_->Layout(l.mesh->text(), l.pixels, ax, true);
        const float left = std::round(l.screen.x - layout.width * ax);
        const float top = std::round(l.screen.y + layout.height * ay);
        const float baseline = top - layout.ascent;
        const Color c = l.mesh->color;
        const uint8_t outline[4] = {20, 22, 34, Byte(0.85f * c.a)};
        const uint8_t fill[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        const float o = std::max(1.0f, l.pixels / 16.0f);
        const float offsets[9][2] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {-o, o}, {o, -o}, {0, 0}};
        for (int pass = 0; pass < 9; ++pass) {
            for (const GlyphQuad& q : layout.quads) {
                const float x0 = left + q.x0 + offsets[pass][0], x1 = left + q.x1 + offsets[pass][0];
                const float y0 = baseline + q.y0 + offsets[pass][1], y1 = baseline + q.y1 + offsets[pass][1];
                const Vector3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
                const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
                Quad(corners, uv, pass == 8 ? fill : outline, text_->atlas());
            }
        }
        ++info_.labels;
    }
}

void SceneRenderer::DrawCanvases() {
    struct Root {
        Canvas* canvas;
        int order;
    };
    std::vector<Root> roots;
    WalkScenes([&](GameObject* object) {
        if (auto* c = object->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            roots.push_back({c, c->sortingOrder});
    });
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
    const Camera* mainCamera = Camera::main();
    for (const Root& root : roots) {
        const bool world = root.canvas->renderMode == Canvas::RenderMode::WorldSpace;
        if (world && !mainCamera) continue;
        // the canvas's layout is recomputed at the drawable size before drawing
        if (!world) root.canvas->LayoutNow();
        ++info_.canvases;
        const float scale = root.canvas->scaleFactor();
        Walk(root.canvas->gameObject(), [&](GameObject* object) {
            auto* rect = object->GetComponent<RectTransform>();
            if (!rect) return;
            const float alpha = CanvasGroup::EffectiveAlpha(object);
            if (alpha <= 0.0f) return;
            std::array<Vector3, 4> corners = rect->GetWorldCorners();
            if (world)
                for (Vector3& c : corners) c = mainCamera->WorldToScreenPoint(c);
            if (auto* image = object->GetComponent<Image>(); image && image->isActiveAndEnabled()) {
                Color c = image->drawColor();
                const uint8_t color[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
                TextureHandle texture = white_;
                bool ok = true;
                if (!image->sprite.empty()) texture = LoadTexture(image->sprite, &ok);
                if (!ok) {
                    const uint8_t magenta[4] = {255, 0, 255, 255};
                    const float uv[4] = {0, 0, 1, 1};
                    Quad(corners.data(), uv, magenta, white_);
                } else if (image->sliced && !image->sprite.empty()) {
                    // nine patches: corners a quarter of the picture, never more than half the rectangle
                    const float x0 = corners[0].x, y0 = corners[0].y, x3 = corners[2].x, y3 = corners[2].y;
                    const float border = std::min({std::fabs(x3 - x0) * 0.5f, std::fabs(y3 - y0) * 0.5f,
                                                   32.0f * scale});
                    const float xs[4] = {x0, x0 + border, x3 - border, x3};
                    const float ys[4] = {y0, y0 + border, y3 - border, y3};
                    const float us[4] = {0, 0.5f, 0.5f, 1};
                    for (int j = 0; j < 3; ++j)
                        for (int i = 0; i < 3; ++i) {
                            const Vector3 q[4] = {{xs[i], ys[j], 0}, {xs[i], ys[j + 1], 0}, {xs[i + 1], ys[j + 1], 0},
                                                  {xs[i + 1], ys[j], 0}};
                            const float uv[4] = {us[i], us[j], us[i + 1], us[j + 1]};
                            Quad(q, uv, color, texture);
                        }
                } else {
                    const float uv[4] = {0, 0, 1, 1};
                    Quad(corners.data(), uv, color, texture);
                }
            }
            if (auto* label = object->GetComponent<Text>(); label && label->isActiveAndEnabled() && !label->text().empty()) {
                const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
                const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
                const int anchor = static_cast<int>(label->alignment);
                const float ax = static_cast<float>(anchor % 3) * 0.5f;
                const float ay = static_cast<float>(anchor / 3) * 0.5f;
                const float width = x1 - x0, height = y1 - y0;
                TextLayoutResult layout;
                if (label->resizeTextForBestFit) {
                    int lo = label->resizeTextMinSize, hi = label->resizeTextMaxSize, best = lo;
                    while (lo <= hi) {
                        const int mid = (lo + hi) / 2;
                        const TextLayoutResult t = text_->Measure(label->text(), mid * scale, true, width);
                        if (t.width <= width + 0.5f && t.height <= height + 0.5f && !t.brokeWords) {
                            best = mid;
                            lo = mid + 1;
                        } else {
                            hi = mid - 1;
                        }
                    }
                    layout = text_->Layout(label->text(), best * scale, ax, true, width);
                } else {
                    layout = text_->Layout(label->text(), label->fontSize * scale, ax, true, width);
                }
                const float left = std::round(x0 + (width - layout.width) * ax);
                const float top = std::round(y1 - (height - layout.height) * ay);
                const float baseline = top - layout.ascent;
                const Color c = label->drawColor();
                const uint8_t color[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alpha)};
                for (const GlyphQuad& q : layout.quads) {
                    const Vector3 g[4] = {{left + q.x0, baseline + q.y0, 0},
                                          {left + q.x0, baseline + q.y1, 0},
                                          {left + q.x1, baseline + q.y1, 0},
                                          {left + q.x1, baseline + q.y0, 0}};
                    const float uv[4] = {q.u0, q.v0, q.u1, q.v1};
                    Quad(g, uv, color, text_->atlas());
                }
            }
        });
    }
}

void SceneRenderer::Render(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    device_.ResetStats();
    info_ = {};
    EnsureTargets(width, height, QualitySettings::shadowMapSize());
    ambient_ = RenderSettings::ambientIntensity();
    lastInTarget_ = !drawToWindow_ || captureNext_;
    captureNext_ = false;
    const RenderTargetHandle target = lastInTarget_ ? frame_ : RenderTargetHandle{};

    std::vector<View> views;
    for (const Camera* camera : Camera::allCameras()) {
        View v;
        const Rect r = camera->pixelRect();
        v.viewport[0] = static_cast<int>(r.x);
        v.viewport[1] = static_cast<int>(r.y);
        v.viewport[2] = std::max(1, static_cast<int>(r.width));
        v.viewport[3] = std::max(1, static_cast<int>(r.height));
        v.view = camera->worldToCameraMatrix();
        v.projection = camera->projectionMatrix(static_cast<float>(v.viewport[2]) / static_cast<float>(v.viewport[3]));
        v.position = camera->transform()->position();
        v.fieldOfView = camera->fieldOfView;
        v.camera = camera;
        views.push_back(v);
    }
    if (views.empty()) views.push_back(FallbackView(width, height));
    for (View& v : views) v.viewProjection = v.projection * v.view;

    Collect(views.front());
    ShadowPass(shadowSize_, true);
    // the shadow map is drawn while the views are handed over, and the scene while the interface is
    device_.Flush();
    for (size_t i = 0; i < views.size(); ++i) {
        const View& v = views[i];
        PassDesc pass;
        pass.target = target;
        std::copy(v.viewport, v.viewport + 4, pass.viewport);
        pass.clearColor = i == 0;
        pass.clearDepth = true;
        if (v.camera) {
            const Color bg = v.camera->backgroundColor;
            pass.color[0] = bg.r;
            pass.color[1] = bg.g;
            pass.color[2] = bg.b;
        }
        device_.BeginPass(pass);
        DrawOpaque(v);
        DrawSky(v);
        DrawTransparent(v);
    }
    device_.Flush();
    PassDesc ui;
    ui.target = target;
    ui.viewport[2] = width;
    ui.viewport[3] = height;
    device_.BeginPass(ui);
    DrawLabels(views.front());
    FlushUi();
    DrawCanvases();
    FlushUi();
    if (overlay_) {
        device_.ResetState();
        overlay_();
    }
    info_.drawCalls = device_.stats().drawCalls;
}

std::vector<uint8_t> SceneRenderer::ReadFrame() {
    return device_.ReadPixels(frame_, 0, 0, frameWidth_, frameHeight_);
}

bool SceneRenderer::EncodePng(std::vector<uint8_t>* png, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (device_.isNull()) return fail("nothing is drawn without a window");
    if (!frame_ || !lastInTarget_) return fail("the last frame was not captured");
    std::vector<uint8_t> pixels = ReadFrame();
    const size_t row = static_cast<size_t>(frameWidth_) * 4;
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < frameHeight_; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(frameHeight_ - 1 - y) * row, row, flipped.data() + y * row);
    // the frame is opaque; a cleared alpha would make viewers show it see-through
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    png->clear();
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, png, frameWidth_, frameHeight_, 4, flipped.data(), static_cast<int>(row)) ||
        png->empty())
        return fail("the frame could not be encoded as PNG");
    return true;
}

bool SceneRenderer::SavePng(const std::filesystem::path& file, std::string* error) {
    std::vector<uint8_t> png;
    if (!EncodePng(&png, error)) return false;
    return AtomicFileWriter::WriteWhole(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                        error);
}

}  // namespace engine
