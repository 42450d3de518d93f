/*
 * Builds the named uniform lists that draw calls point to. Each method wraps its floats in a
 * Uniform, appends it and returns the list so that calls chain; a repeated name is appended again,
 * not replaced.
 */
#include "engine/render/RenderTypes.h"

#include <algorithm>

namespace engine {

namespace {
Uniform Make(const std::string& name, int count, const float* v) {
    Uniform u;
    u.name = name;
    u.count = count;
    // `v` must hold `count` floats, and `count` may be at most 16, the size of Uniform::values.
    std::copy(v, v + count, u.values);
    return u;
}
}  // namespace

UniformList& UniformList::Float(const std::string& name, float v) {
    items_.push_back(Make(name, 1, &v));
    return *this;
}
UniformList& UniformList::Vec2(const std::string& name, float x, float y) {
    const float v[2] = {x, y};
    items_.push_back(Make(name, 2, v));
    return *this;
}
UniformList& UniformList::Vec3(const std::string& name, float x, float y, float z) {
    const float v[3] = {x, y, z};
    items_.push_back(Make(name, 3, v));
    return *this;
}
UniformList& UniformList::Vec4(const std::string& name, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    items_.push_back(Make(name, 4, v));
    return *this;
}
UniformList& UniformList::Mat4(const std::string& name, const float* m) {
    items_.push_back(Make(name, 16, m));
    return *this;
}
UniformList& UniformList::Sampler(const std::string& name, int slot) {
    // The slot travels as a float, exact for small numbers; `integer` marks it.
    const float v = static_cast<float>(slot);
    Uniform u = Make(name, 1, &v);
    u.integer = true;
    items_.push_back(u);
    return *this;
}

}  // namespace engine
