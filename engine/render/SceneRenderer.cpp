/*
 * Draws one frame of the scene and hands it to the window, to an off-screen target or to a PNG.
 * Render sizes the targets, has the collector fill the scene_ member, uploads the instances, draws
 * the shadow map and then each view, and puts labels, canvases and the overlay on top. A view with
 * image effects takes a detour through images of its own. The passes share the gpu_ handles and
 * read scene_, so collecting and uploading must come before the draws that use them. Prewarm runs
 * the same passes once at a tiny size, and EncodePng reads back a frame that was drawn into the
 * target.
 */
#include "engine/render/SceneRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasPass.h"
#include "engine/render/DebugLinePass.h"
#include "engine/render/ImageEffect.h"
#include "engine/platform/Log.h"
#include "engine/render/MaterialCache.h"
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextSystem.h"
#include "engine/render/WorldPasses.h"

namespace engine {

// Creates what nearly every frame needs; the particle and band resources wait in
// EnsureEffectResources, the debug line pass in Render and the effect shaders in EffectShader. The
// material cache is built after the lit and unlit shaders and the white texture because it is told
// whether those shaders exist and is given that texture.
SceneRenderer::SceneRenderer(RenderDevice& device) : device_(device) {
    gpu_.lit = device_.CreateShader(Shaders::Lit());
    gpu_.unlit = device_.CreateShader(Shaders::Unlit());
    gpu_.depth = device_.CreateShader(Shaders::ShadowDepth());
    gpu_.sky = device_.CreateShader(Shaders::Sky());
    gpu_.ui = device_.CreateShader(Shaders::Ui());

    // One instance buffer serves all the geometries, with room for 256 instances to begin with. It
    // is dynamic because UploadInstances rewrites it each frame that has instances.
    BufferDesc inst;
    inst.kind = BufferKind::Instance;
    inst.dynamic = true;
    inst.sizeBytes = sizeof(InstanceData) * 256;
    instances_ = device_.CreateBuffer(inst);
    // The slot number is the geometry index that items and batches carry: 0 to 5 are built as the
    // PrimitiveType of the same value, 6 and 7 are the coarse sphere and capsule. A new primitive
    // type would therefore have to move the two coarse slots.
    for (int i = 0; i < SceneFrame::kGeometries; ++i) {
        const PrimitiveGeometry g = i == SceneFrame::kLowSphere    ? PrimitiveGeometry::Sphere(10, 6)
                                    : i == SceneFrame::kLowCapsule ? PrimitiveGeometry::Capsule(10, 6)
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
        // Kept beside the mesh because the index list itself is gone after this loop turn, and an
        // indexed draw needs the count.
        gpu_.indexCount[i] = static_cast<int>(g.indices.size());
        GeometryDesc gd;
        gd.vertices = meshVertices_[i];
        gd.indices = meshIndices_[i];
        gd.instances = instances_;
        gpu_.meshes[i] = device_.CreateGeometry(gd);
    }
    // A single triangle that covers the whole clip square, so there is no diagonal seam. Its
    // corners lie at -1 and 3 and their texture coordinates at 0 and 2, so at the right edge, x =
    // 1, halfway along, u is 1: the visible part runs exactly from 0 to 1.
    const MeshVertex tri[3] = {{{-1, -1, 0}, {0, 0, 1}, {0, 0}}, {{3, -1, 0}, {0, 0, 1}, {2, 0}}, {{-1, 3, 0}, {0, 0, 1}, {0, 2}}};
    BufferDesc fv;
    fv.data = tri;
    fv.sizeBytes = sizeof tri;
    fullscreenVertices_ = device_.CreateBuffer(fv);
    GeometryDesc fg;
    fg.vertices = fullscreenVertices_;
    gpu_.fullscreen = device_.CreateGeometry(fg);

    BufferDesc uv;
    uv.dynamic = true;
    // Room for 256 quads of two triangles, six vertices each, without an index buffer.
    uv.sizeBytes = sizeof(UiVertex) * 6 * 256;
    gpu_.uiVertices = device_.CreateBuffer(uv);
    GeometryDesc ug;
    ug.layout = VertexLayout::Ui;
    ug.vertices = gpu_.uiVertices;
    gpu_.uiGeometry = device_.CreateGeometry(ug);

    // A plain opaque white texel: multiplied by a colour it leaves that colour as it is, so
    // untextured draws can use the same shaders as textured ones.
    const uint8_t white[4] = {255, 255, 255, 255};
    TextureDesc wd;
    wd.pixels = white;
    gpu_.white = device_.CreateTexture(wd);
    text_ = std::make_unique<TextSystem>(device_);
    materials_ = std::make_unique<MaterialCache>(device_, gpu_.white, static_cast<bool>(gpu_.lit),
                                                 static_cast<bool>(gpu_.unlit));
    collector_ = std::make_unique<SceneCollector>(*materials_);
}

SceneRenderer::~SceneRenderer() {
    lines_.reset();
    for (EffectImages& e : effectImages_) {
        device_.DestroyRenderTarget(e.view);
        device_.DestroyRenderTarget(e.spare);
    }
    for (auto& [name, shader] : effectShaders_) device_.DestroyShader(shader);
    device_.DestroyGeometry(gpu_.bandGeometry);
    device_.DestroyBuffer(gpu_.bandVertices);
    device_.DestroyShader(gpu_.particle);
    device_.DestroyShader(gpu_.band);
    // The collector holds a reference to the material cache, so it goes before the cache; the
    // cache in turn goes before the white texture it was given.
    collector_.reset();
    text_.reset();
    materials_.reset();
    device_.DestroyRenderTarget(frame_);
    device_.DestroyRenderTarget(gpu_.shadow);
    // Each geometry is destroyed before the buffers it was built over. The instance buffer belongs
    // to all of them and so waits until after the loop.
    for (int i = 0; i < SceneFrame::kGeometries; ++i) {
        device_.DestroyGeometry(gpu_.meshes[i]);
        device_.DestroyBuffer(meshVertices_[i]);
        device_.DestroyBuffer(meshIndices_[i]);
    }
    device_.DestroyGeometry(gpu_.fullscreen);
    device_.DestroyGeometry(gpu_.uiGeometry);
    device_.DestroyBuffer(fullscreenVertices_);
    device_.DestroyBuffer(gpu_.uiVertices);
    device_.DestroyBuffer(instances_);
    device_.DestroyTexture(gpu_.white);
    for (ShaderHandle s : {gpu_.lit, gpu_.unlit, gpu_.depth, gpu_.sky, gpu_.ui}) device_.DestroyShader(s);
}

Matrix4x4 SceneRenderer::DefaultView(Vector3* position) { return SceneCollector::DefaultView(position); }

// Brings the frame target and the shadow map to the asked sizes, recreating one only when
// something about it changed. Render sets samples_ and captureNext_ before the call, since both
// are read here. A shadowSize of 0 leaves no shadow map, and the empty handle is what later turns
// shadows off.
void SceneRenderer::EnsureTargets(int width, int height, int shadowSize) {
    // the frame target is only needed when the frame is read back or copied to the window
    const bool wanted = !drawToWindow_ || captureNext_;
    // The frame's size is noted even when no target is wanted, while targetWidth_ and
    // targetHeight_ describe the target that exists. Frames drawn straight to the window can thus
    // change size without rebuilding it; the next wanted frame sees the difference and does.
    frameWidth_ = width;
    frameHeight_ = height;
    if (wanted && (width != targetWidth_ || height != targetHeight_ || samples_ != targetSamples_ || !frame_)) {
        device_.DestroyRenderTarget(frame_);
        RenderTargetDesc d;
        d.width = width;
        d.height = height;
        d.samples = samples_;
        frame_ = device_.CreateRenderTarget(d);
        targetWidth_ = width;
        targetHeight_ = height;
        targetSamples_ = samples_;
    }
    if (shadowSize != shadowSize_) {
        device_.DestroyRenderTarget(gpu_.shadow);
        gpu_.shadow = {};
        if (shadowSize > 0) {
            RenderTargetDesc d;
            d.width = d.height = shadowSize;
            d.color = false;
            d.depthTexture = true;
            gpu_.shadow = device_.CreateRenderTarget(d);
        }
        shadowSize_ = shadowSize;
    }
}

// Sends the whole list in one go: opaque batches, transparent items and particles each draw their
// own run of it. It has to follow CollectEffects, which appends the particles, and precede the
// shadow pass, the first to draw from the buffer.
void SceneRenderer::UploadInstances() {
    if (!scene_.instances.empty())
        device_.UpdateBuffer(instances_, scene_.instances.data(), scene_.instances.size() * sizeof(InstanceData));
}

// Runs after CollectEffects, whose particles and ribbons decide what is needed. The band geometry
// stands for the whole set of band resources: once it exists, only the vertices are sent again.
void SceneRenderer::EnsureEffectResources() {
    // made when first needed: a game without particles or bands compiles nothing more at start
    if (!scene_.particles.empty() && !gpu_.particle) gpu_.particle = device_.CreateShader(Shaders::Particle());
    if (!scene_.ribbons.empty() && !gpu_.bandGeometry) {
        gpu_.band = device_.CreateShader(Shaders::DebugLine());
        BufferDesc b;
        b.dynamic = true;
        b.sizeBytes = sizeof(LineVertex) * 6 * 64;
        gpu_.bandVertices = device_.CreateBuffer(b);
        GeometryDesc g;
        g.layout = VertexLayout::Line;
        g.vertices = gpu_.bandVertices;
        gpu_.bandGeometry = device_.CreateGeometry(g);
    }
    if (!scene_.ribbons.empty())
        device_.UpdateBuffer(gpu_.bandVertices, scene_.ribbons.data(), scene_.ribbons.size() * sizeof(LineVertex));
}

// Draws the world of one view into the pass the caller has begun. The order matters: blended items
// and particles mix with what is already there, so the opaque items and the sky come first, and
// the debug lines go last to lie over everything. The batch count adds up over all views.
void SceneRenderer::DrawView(const SceneFrame::View& v) {
    info_.batches += OpaquePass(device_, gpu_, scene_, v);
    SkyPass(device_, gpu_, scene_, v);
    BandPass(device_, gpu_, scene_, v);
    TransparentPass(device_, gpu_, scene_, v);
    ParticlePass(device_, gpu_, scene_, v);
    if (lines_) lines_->Draw(v);
}

// Finds the shader of an image effect by name, creating it at first use. An unknown name is stored
// with the Copy shader's handle, so its error is logged once and not every frame.
ShaderHandle SceneRenderer::EffectShader(const std::string& name) {
    auto it = effectShaders_.find(name);
    if (it != effectShaders_.end()) return it->second;
    ShaderHandle h;
    if (name == "ColorGrade") {
        h = device_.CreateShader(Shaders::ColorGrade());
    } else {
        if (name != "Copy") Log::Error("image effect: unknown shader '" + name + "'; copying the image unchanged");
        h = name == "Copy" ? device_.CreateShader(Shaders::Copy()) : EffectShader("Copy");
    }
    effectShaders_[name] = h;
    return h;
}

// Draws the source over the destination's viewport with the material's shader; without a material
// it is a plain copy with no offset. DrawViewThroughEffects installs this as the blitter that
// effects call.
void SceneRenderer::BlitImage(const RenderImage& source, const RenderImage& destination, const Material* material) {
    const std::string shaderName = material ? material->shader : "Copy";
    PassDesc pass;
    pass.target = destination.target;
    std::copy(destination.viewport, destination.viewport + 4, pass.viewport);
    device_.BeginPass(pass);
    UniformList u;
    const Vector2 offset = material ? material->mainTextureOffset() : Vector2{0, 0};
    // The sampler numbers are the slots of d.textures filled below: 0 the colour, 1 the depth,
    // which is an empty handle when the view carries none.
    u.Sampler("_MainTex", 0).Sampler("_CameraDepthTexture", 1).Vec2("uMainTexOffset", offset.x, offset.y);
    // the grade's three values are 1 (no change) unless the material sets them
    if (shaderName == "ColorGrade") u.Float("_Brightness", 1).Float("_Contrast", 1).Float("_Saturation", 1);
    if (material)
        for (const auto& [name, value] : material->floats()) u.Float(name, value);
    DrawCall d;
    d.shader = EffectShader(shaderName);
    d.geometry = gpu_.fullscreen;
    d.count = 3;
    d.textures[0] = source.color;
    d.textures[1] = source.depth;
    d.uniforms = &u;
    d.cull = CullMode::None;
    d.depth = DepthMode::Off;
    device_.Draw(d);
}

// Draws a view into an image of its own, then lets each effect turn the current image into the
// next, the last one writing to `output` in `target`. The images are kept per view index, so
// cameras with different rectangles do not force a rebuild on each other every frame.
void SceneRenderer::DrawViewThroughEffects(size_t index, const SceneFrame::View& view, const int (&output)[4],
                                           RenderTargetHandle target) {
    if (effectImages_.size() <= index) effectImages_.resize(index + 1);
    EffectImages& images = effectImages_[index];
    const int w = output[2], h = output[3];
    const bool chain = view.effects.size() > 1;
    // drawn multisampled as the frame is, except with a depth texture (a multisampled depth
    // cannot be sampled as one): such a camera draws without MSAA
    const int samples = view.depthTexture ? 1 : samples_;
    // Any change of size, depth or sample count rebuilds both images. The spare is asked for only
    // when there are two or more effects; if the chain later shrinks to one, the spare stays until
    // the next rebuild.
    if (images.width != w || images.height != h || images.depth != view.depthTexture || images.samples != samples ||
        !images.view || (chain && !images.spare)) {
        device_.DestroyRenderTarget(images.view);
        device_.DestroyRenderTarget(images.spare);
        RenderTargetDesc d;
        d.width = w;
        d.height = h;
        d.sampledDepth = view.depthTexture;
        d.samples = samples;
        images.view = device_.CreateRenderTarget(d);
        RenderTargetDesc spare;
        spare.width = w;
        spare.height = h;
        // The spare only ever receives effect output, never the scene itself, so it needs no
        // depth.
        spare.depth = false;
        images.spare = chain ? device_.CreateRenderTarget(spare) : RenderTargetHandle{};
        images.width = w;
        images.height = h;
        images.depth = view.depthTexture;
        images.samples = samples;
    }
    // The image is just as large as the view's rectangle, so the copy of the view starts at 0, 0.
    // The projection can stay, as the size is the same.
    SceneFrame::View local = view;
    local.viewport[0] = local.viewport[1] = 0;
    local.viewport[2] = w;
    local.viewport[3] = h;
    PassDesc pass;
    pass.target = images.view;
    std::copy(local.viewport, local.viewport + 4, pass.viewport);
    pass.clearColor = pass.clearDepth = true;
    if (view.camera) {
        // The background is cleared in its plain colour, since the effects will work on it
        // together with the rest of the image.
        const Color bg = view.camera->backgroundColor;
        pass.color[0] = bg.r;
        pass.color[1] = bg.g;
        pass.color[2] = bg.b;
    }
    device_.BeginPass(pass);
    DrawView(local);

    RenderImage source;
    source.target = images.view;
    std::copy(local.viewport, local.viewport + 4, source.viewport);
    source.color = device_.ColorTexture(images.view);
    source.depth = view.depthTexture ? device_.DepthTexture(images.view) : TextureHandle{};
    // The blitter is shared by all effects and captures this renderer, so it is set only for the
    // length of the loop and emptied after it.
    ImageEffect::SetBlitter([this](const RenderImage& a, const RenderImage& b, const Material* m) { BlitImage(a, b, m); });
    for (size_t i = 0; i < view.effects.size(); ++i) {
        RenderImage destination;
        // The last effect writes to the real output, which nobody samples afterwards, so this
        // destination carries no textures. With three effects the path is view to spare, spare to
        // view, view to output.
        if (i + 1 == view.effects.size()) {
            destination.target = target;
            std::copy(output, output + 4, destination.viewport);
        } else {
            // the chain goes back and forth between the two images; the depth stays the view's
            destination.target = source.target.id == images.view.id ? images.spare : images.view;
            std::copy(local.viewport, local.viewport + 4, destination.viewport);
            destination.color = device_.ColorTexture(destination.target);
            destination.depth = source.depth;
        }
        // A multisampled image has to be resolved before its colour can be sampled, so this comes
        // before the effect reads it.
        device_.ResolveTarget(source.target);
        view.effects[i]->OnRenderImage(source, destination);
        ++info_.imageEffects;
        source = destination;
    }
    ImageEffect::SetBlitter({});
}

// Draws one small frame ahead of the first real one, so that the driver prepares its shaders and
// pipelines now and not during play. It uses the same targets as Render and overwrites the shared
// instance buffer, which the next upload fills again.
void SceneRenderer::Prewarm(int width, int height, int shadowSize) {
    width = std::max(1, width);
    height = std::max(1, height);
    EnsureTargets(width, height, shadowSize);
    const RenderTargetHandle target = drawToWindow_ ? RenderTargetHandle{} : frame_;
    SceneFrame::View v = SceneCollector::FallbackView(width, height);
    v.viewProjection = v.projection * v.view;
    // a corner of the targets is enough: the driver's code depends on the pipeline, not on how
    // much of the target is drawn
    v.viewport[2] = std::min(width, 32);
    v.viewport[3] = std::min(height, 32);

    // one lit cube that casts and receives, seen by the default view in the default light
    SceneFrame warm;
    const Vector3 forward = (SceneCollector::DefaultSunRotation() * Vector3::forward()).normalized();
    warm.sunDirection = forward * -1.0f;
    std::fill(std::begin(warm.sunColor), std::end(warm.sunColor), 1.0f);
    std::fill(std::begin(warm.zenith), std::end(warm.zenith), 0.5f);
    std::fill(std::begin(warm.horizon), std::end(warm.horizon), 0.8f);
    std::fill(std::begin(warm.ground), std::end(warm.ground), 0.4f);
    // The light stands 20 units back from the origin, so the cube there lies at depth 20, in the
    // middle of the range from 5 to 35.
    warm.lightViewProj = Matrix4x4::Ortho(-10, 10, -10, 10, 5, 35) *
                         SceneCollector::ViewFromPose(forward * -20.0f, Quaternion::LookRotation(forward));
    warm.shadowStrength = 0.6f;
    warm.shadows = static_cast<bool>(gpu_.shadow);
    warm.ambient = 1.0f;
    warm.instances.assign(
        1, SceneCollector::Instance(Matrix4x4::identity(), Color(0.8f, 0.8f, 0.8f, 1), Color::black(), true));
    device_.UpdateBuffer(instances_, warm.instances.data(), sizeof(InstanceData));
    warm.batches.assign(1, SceneFrame::Batch{MaterialLook::Lit, gpu_.white, {1, 1}, {0, 0},
                                             static_cast<int>(PrimitiveType::Cube), 0, 1, 1});

    // The shadow map is not cleared (every frame clears it first); the window is, as a frame's
    // first view clears it: drawing over a cleared target takes code of its own.
    ShadowPass(device_, gpu_, warm, std::min(shadowSize_, 32), false);
    PassDesc pass;
    pass.target = target;
    std::copy(v.viewport, v.viewport + 4, pass.viewport);
    pass.clearColor = pass.clearDepth = true;
    device_.BeginPass(pass);
    OpaquePass(device_, gpu_, warm, v);
    SkyPass(device_, gpu_, warm, v);
    // the interface pass: a plain quad as images draw, a glyph quad as text does
    PassDesc ui;
    ui.target = target;
    std::copy(v.viewport, v.viewport + 4, ui.viewport);
    device_.BeginPass(ui);
    const Vector3 corners[4] = {{0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 0}};
    const float uv[4] = {0, 0, 1, 1};
    const uint8_t color[4] = {255, 255, 255, 255};
    quads_.Add(corners, uv, color, gpu_.white);
    quads_.Add(corners, uv, color, text_->atlas());
    quads_.Flush(device_, gpu_, *text_, frameWidth_, frameHeight_);

    // Nothing of it stays, and the driver is done with it, so the first frame waits for no
    // buffer the warm-up used.
    device_.ReadPixels(target, 0, 0, 1, 1);
    // The warm-up's draws must not show up in the counts of a real frame.
    info_ = {};
    device_.ResetStats();
}

// Draws a whole frame. Sizes below 1, as of a minimised window, are raised to 1 so that targets
// and ratios stay valid.
void SceneRenderer::Render(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    device_.ResetStats();
    info_ = {};
    // A render scale below 1 draws the whole frame into a smaller target that the window
    // copy stretches to the window; passes keep laying out in the screen's pixels, only their
    // viewports shrink.
    const float scale = QualitySettings::renderScale();
    const int drawnWidth = scale < 1.0f ? std::max(1, static_cast<int>(std::lround(width * scale))) : width;
    const int drawnHeight = scale < 1.0f ? std::max(1, static_cast<int>(std::lround(height * scale))) : height;
    const bool scaled = drawnWidth != width || drawnHeight != height;
    // a scaled or multisampled frame is drawn into the target even when drawing to the window
    samples_ = QualitySettings::msaa();
    const bool wantTarget = !drawToWindow_ || captureNext_ || scaled || samples_ > 1;
    // EnsureTargets looks at captureNext_ to decide whether the target is needed, so the flag is
    // raised for that call and cleared after it. A capture request therefore lasts one frame,
    // while lastInTarget_ remembers for EncodePng where this frame went.
    if (wantTarget) captureNext_ = true;
    EnsureTargets(drawnWidth, drawnHeight, QualitySettings::shadowMapSize());
    lastInTarget_ = wantTarget;
    captureNext_ = false;
    auto toDrawn = [&](const int (&viewport)[4], int (&out)[4]) {
        if (!scaled) {
            std::copy(viewport, viewport + 4, out);
            return;
        }
        const float sx = static_cast<float>(drawnWidth) / static_cast<float>(width);
        const float sy = static_cast<float>(drawnHeight) / static_cast<float>(height);
        // The edges are rounded, not the sizes, so that neighbouring views still meet. At 100
        // pixels drawn as 75, halves of 50 share the edge 37.5, which becomes 38: they get 38 and
        // 37 pixels, where rounding each width would give 38 twice and overrun by one. The floor
        // of 1 keeps a tiny view from vanishing.
        out[0] = static_cast<int>(std::lround(viewport[0] * sx));
        out[1] = static_cast<int>(std::lround(viewport[1] * sy));
        out[2] = std::max(1, static_cast<int>(std::lround((viewport[0] + viewport[2]) * sx)) - out[0]);
        out[3] = std::max(1, static_cast<int>(std::lround((viewport[1] + viewport[3]) * sy)) - out[1]);
    };
    const RenderTargetHandle target = lastInTarget_ ? frame_ : RenderTargetHandle{};

    collector_->CollectViews(width, height, scene_);
    collector_->CollectWorld(scene_);
    collector_->CollectEffects(scene_);
    EnsureEffectResources();
    // Needs a shadow map, a visible strength and at least one opaque item. Since the map exists
    // only for a size above 0, the division below cannot be by zero; a map of 2048 gives a texel
    // of about 0.0005.
    scene_.shadows = gpu_.shadow && scene_.shadowStrength > 0.0f && !scene_.opaque.empty();
    scene_.shadowSoftTexel =
        scene_.shadows && QualitySettings::softShadows() ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
    UploadInstances();
    DebugLines::Collect(scene_.lines);
    if (!scene_.lines.empty() && !lines_) lines_ = std::make_unique<DebugLinePass>(device_);
    // Once the pass exists it is given the list every frame, even an empty one, so that lines of
    // an earlier frame do not remain.
    if (lines_) lines_->Upload(scene_.lines);
    info_.renderers = scene_.renderers;
    info_.particleSystems = static_cast<int>(scene_.particles.size());
    for (const SceneFrame::ParticleBatch& b : scene_.particles) info_.particles += b.count;
    info_.shadows = ShadowPass(device_, gpu_, scene_, shadowSize_, true);
    // the shadow map is drawn while the views are handed over, and the scene while the
    // interface is collected
    device_.Flush();
    for (size_t i = 0; i < scene_.views.size(); ++i) {
        const SceneFrame::View& v = scene_.views[i];
        PassDesc pass;
        pass.target = target;
        toDrawn(v.viewport, pass.viewport);
        if (!v.effects.empty()) {
            // When the camera's rectangle is the whole drawn frame, the last effect's output
            // viewport covers it all and the extra clear is left out.
            const bool whole = pass.viewport[0] == 0 && pass.viewport[1] == 0 && pass.viewport[2] == drawnWidth &&
                               pass.viewport[3] == drawnHeight;
            if (i == 0 && !whole) {
                // the rest of the frame outside this camera's rectangle starts cleared too
                PassDesc clear;
                clear.target = target;
                clear.viewport[2] = drawnWidth;
                clear.viewport[3] = drawnHeight;
                clear.clearColor = clear.clearDepth = true;
                device_.BeginPass(clear);
            }
            DrawViewThroughEffects(i, v, pass.viewport, target);
            continue;
        }
        // Only the first view clears the colour, so later cameras draw over the earlier picture;
        // each clears the depth, so that it is not hidden by what an earlier one drew.
        pass.clearColor = i == 0;
        pass.clearDepth = true;
        if (v.camera) {
            // A folded grade is applied by the world's shaders, which a clear does not run, so the
            // background is graded here to match.
            const Color bg = v.grade.Apply(v.camera->backgroundColor);
            pass.color[0] = bg.r;
            pass.color[1] = bg.g;
            pass.color[2] = bg.b;
        }
        if (v.graded) ++info_.foldedGrades;
        device_.BeginPass(pass);
        DrawView(v);
    }
    device_.Flush();
    PassDesc ui;
    ui.target = target;
    ui.viewport[2] = drawnWidth;
    ui.viewport[3] = drawnHeight;
    device_.BeginPass(ui);
    // Labels are drawn before the canvases, so the interface covers names in the world. Both
    // passes are given the unscaled size, in which their positions are laid out.
    collector_->CollectLabels(scene_);
    info_.labels = LabelPass(device_, gpu_, scene_, *text_, quads_, width, height);
    collector_->CollectCanvases(scene_);
    info_.canvases = scene_.canvases;
    CanvasPass(device_, gpu_, scene_, *text_, quads_, width, height);
    if (overlay_) {
        // The overlay is a callback with drawing of its own, so the state the passes left behind
        // is reset before it runs.
        device_.ResetState();
        overlay_();
    }
    info_.drawCalls = device_.stats().drawCalls;
}

// Returns four bytes per pixel with the bottom row first. It checks nothing itself: the last frame
// must have been drawn into the target, as EncodePng makes sure.
std::vector<uint8_t> SceneRenderer::ReadFrame() {
    return device_.ReadPixels(frame_, 0, 0, frameWidth_, frameHeight_);
}

// Encodes the last frame into `png`, which must not be null; `error` may be. On the two early
// failures `png` keeps what it held.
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
    // PNG wants the top row first, so the rows are copied in reverse: with a height of 3, row 0 of
    // the picture comes from row 2 of the pixels.
    for (int y = 0; y < frameHeight_; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(frameHeight_ - 1 - y) * row, row, flipped.data() + y * row);
    // the frame is opaque; a cleared alpha would make viewers show it see-through
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    png->clear();
    // Appends, so the encoder may deliver its output in one piece or several; that is why `png` is
    // emptied first.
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

// The picture is encoded in memory before the file is touched, so a failed encoding leaves an
// existing file as it was.
bool SceneRenderer::SavePng(const std::filesystem::path& file, std::string* error) {
    std::vector<uint8_t> png;
    if (!EncodePng(&png, error)) return false;
    return AtomicFileWriter::WriteWhole(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                        error);
}

}  // namespace engine
