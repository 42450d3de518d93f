#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

/// Small builders for physics scenes in tests: objects are made with GameObject::Create and
/// AddComponent, exactly as game code makes them.
struct PhysicsScene {
    static GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size,
                                 int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        go->AddComponent<BoxCollider>()->set_size(size);
        return go;
    }

    static Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 size,
                                 int layer = 0, float mass = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        go->AddComponent<BoxCollider>()->set_size(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_mass(mass);
        return rb;
    }

    /// An upright capsule whose feet are at the object's origin, rotation frozen, as characters
    /// are.
    static Rigidbody* Character(const std::string& name, Vector3 position, int layer = 8) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position(position);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->set_radius(0.5f);
        capsule->set_height(2.0f);
        capsule->set_center({0.0f, 1.0f, 0.0f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->set_freezeRotation(true);
        return rb;
    }

    /// A 20 x 1 x 20 ground box whose top face is at y = 0.
    static GameObject* Floor(int layer = 9) {
        return StaticBox("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, layer);
    }

    static void Steps(int count) {
        for (int i = 0; i < count; ++i) PhysicsWorld::Get().Step();
    }
};

}  // namespace engine::test
