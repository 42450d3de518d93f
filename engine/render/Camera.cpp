/*
 * Turns a camera's pose, lens and viewport into matrices and into conversions between world, view
 * and screen space, and keeps a per-world list of cameras for lookups. World points go through the
 * cached view matrix, then the projection, then the pixel viewport; the way back from the screen
 * undoes the same steps in reverse. Pixel sizes, the aspect ratio and both directions of
 * conversion all rest on the clipped viewport, so they agree with each other. Lens values are
 * checked only when a camera is read from data, not when code assigns the fields.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/object/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/SerializationError.h"
#include "engine/ui/Screen.h"

namespace engine {

/// Every live camera of one engine, in creation order.
struct Camera::Registry {
    // Non-owning pointers: each camera adds itself on construction and erases itself on
    // destruction.
    std::vector<Camera*> cameras;
};

// Without a current world registry_ stays null: the camera is never listed, and the destructor has
// nothing to erase.
Camera::Camera() {
    if (World* world = World::CurrentOrNull()) {
        registry_ = &world->Service<Registry>();
        registry_->cameras.push_back(this);
    }
}

Camera::~Camera() {
    // services outlive every object of their engine, so the registry is still there
    if (registry_) std::erase(registry_->cameras, this);
}

namespace {

bool Usable(const Camera* c) {
    return c && !c->IsDestroyed() && c->isActiveAndEnabled();
}

}  // namespace

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    const auto& cameras = world->Service<Registry>().cameras;
    // Two passes, so a tagged camera wins even over an untagged one created earlier.
    for (Camera* c : cameras)
        if (Usable(c) && c->CompareTag("MainCamera")) return c;
    for (Camera* c : cameras)
        if (Usable(c)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* world = World::CurrentOrNull();
    if (!world) return out;
    for (Camera* c : world->Service<Registry>().cameras)
        if (Usable(c)) out.push_back(c);
    // The sort must be stable to keep creation order among equal depths: depths 1, 0, 1 come out
    // as second, first, third.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // clip the viewport to the screen, as a viewport partly off screen only draws its visible part
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // Using x0 as the lower bound keeps the width from going negative when the viewport lies
    // wholly off screen. With x = -0.25 and width 0.5 on an 800 pixel screen, x0 is 0 and x1 is
    // 0.25, giving 200 pixels.
    const float x1 = std::clamp(rect.xMax(), x0, 1.0f);
    const float y1 = std::clamp(rect.yMax(), y0, 1.0f);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

float Camera::VerticalFieldOfView(float aspectRatio) const {
    // The negated comparison also catches a NaN ratio, which falls back to the plain field of
    // view.
    if (!fieldOfViewOnShorterSide || !(aspectRatio > 0.0f) || aspectRatio >= 1.0f) return fieldOfView;
    const float halfRadians = fieldOfView * Mathf::PI / 360.0f;
    // Dividing the half-angle's tangent by the ratio converts a horizontal angle to a vertical
    // one: 60 degrees at ratio 0.5 gives about 98.2. The cap keeps very narrow viewports short of
    // 180, where the tangent blows up.
    return std::min(179.0f, 2.0f * std::atan(std::tan(halfRadians) / aspectRatio) * 180.0f / Mathf::PI);
}

Matrix4x4 Camera::projectionMatrix(float aspectRatio) const {
    if (!(aspectRatio > 0.0f)) aspectRatio = 1.0f;
    return Matrix4x4::Perspective(VerticalFieldOfView(aspectRatio), aspectRatio, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The cached matrix is reused only if position and rotation match bit for bit, so even a tiny
    // move recomputes it.
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    if (viewValid_ && std::memcmp(&position, &viewPosition_, sizeof position) == 0 &&
        std::memcmp(&rotation, &viewRotation_, sizeof rotation) == 0)
        return view_;
    // the inverse of the unscaled pose, then z flipped so the camera looks down -z
    const Matrix4x4 pose = Matrix4x4::TRS(position, rotation, Vector3::one());
    view_ = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.inverse();
    viewPosition_ = position;
    viewRotation_ = rotation;
    viewValid_ = true;
    return view_;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, aspect());
}

// Builds its own view matrix, leaving the cached one for the real pose untouched.
Vector3 Camera::WorldToScreenPointFrom(Vector3 world, Vector3 position, Quaternion rotation) const {
    const Matrix4x4 pose = Matrix4x4::TRS(position, rotation, Vector3::one());
    const Vector3 view = (Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * pose.inverse()).MultiplyPoint3x4(world);
    return ViewToScreenPoint(view, aspect());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float aspectRatio) const {
    return ViewToScreenPoint(worldToCameraMatrix().MultiplyPoint3x4(world), aspectRatio);
}

Vector3 Camera::ViewToScreenPoint(Vector3 view, float aspectRatio) const {
    const Matrix4x4 proj = projectionMatrix(aspectRatio);
    // clip w is -view.z; a point on the camera plane has no screen position, keep it finite
    float w = -view.z;
    // Keeps the sign, so points just behind the camera still come out mirrored.
    if (std::fabs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
    const float ndcX = (proj(0, 0) * view.x) / w;
    const float ndcY = (proj(1, 1) * view.y) / w;
    const Rect r = pixelRect();
    return {r.x + (ndcX + 1.0f) * 0.5f * r.width, r.y + (ndcY + 1.0f) * 0.5f * r.height, -view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    const Matrix4x4 proj = projectionMatrix(aspect());
    // Maps pixels to -1..1: 600 in an 800 wide viewport at x 0 gives 0.5. An empty viewport uses
    // the centre instead of dividing by zero.
    const float ndcX = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ndcY = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const float distance = screen.z;
    // Inverts the perspective divide, in which clip w equals the distance.
    const Vector3 view{ndcX * distance / proj(0, 0), ndcY * distance / proj(1, 1), -distance};
    return worldToCameraMatrix().inverse().MultiplyPoint3x4(view);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // One unit deeper than the near point, so the difference gives a direction whatever the far
    // plane is.
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

void Camera::Validate(const ReadContext& ctx, const std::string& path) const {
    auto fail = [&](const char* field, const std::string& problem) {
        throw SerializationError(ctx.Describe(path + "." + field, problem));
    };
    // Written as negated conditions so that NaN fails too.
    if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f)) fail("fieldOfView", "must lie in 1..179 degrees");
    if (!(nearClipPlane > 0.0f)) fail("nearClipPlane", "must be positive");
    if (!(farClipPlane > nearClipPlane)) fail("farClipPlane", "must be greater than nearClipPlane");
    if (!(rect.width >= 0.0f && rect.height >= 0.0f)) fail("rect", "width and height must not be negative");
    const int mode = static_cast<int>(depthTextureMode);
    if (mode < 0 || mode > 7)
        fail("depthTextureMode", "must be flags 0..7 (1 Depth, 2 DepthNormals, 4 MotionVectors)");
}

}  // namespace engine
