#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace testsupport {

/// A new object named after its shape, at `position` and of uniform `scale`, drawn with a
/// material of its own in `color` through `shader` ("Standard", "Transparent", "Unlit", ...).
inline engine::MeshRenderer* AddShape(engine::PrimitiveType type, engine::Vector3 position, engine::Color color,
                                      const char* shader = "Standard", float scale = 1.0f) {
    engine::GameObject* go = engine::GameObject::Create(engine::Mesh::Name(type));
    go->transform()->set_position(position);
    go->transform()->set_localScale({scale, scale, scale});
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh.primitive = type;
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->shader = shader;
    r->sharedMaterial = m;
    return r;
}

}  // namespace testsupport
