#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/BehaviourComponents.h"
#include "engine/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/SceneLoader.h"

namespace arena::kit {

/// An engine whose frames are one physics step long (0.02 s), with the kit registered, and a
/// way to build objects from template text as the game does.
class Kit : public ::testing::Test {
protected:
    Kit() : engine_(Options()) { RegisterBehaviourComponents(); }

    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.frameSeconds = 0.02f;
        o.fixedDeltaTime = 0.02f;
        return o;
    }
    /// The roots built from a JSON array of object nodes, creation steps run.
    static std::vector<engine::GameObject*> Build(const std::string& nodes) {
        return engine::SceneLoader::Build(engine::Json::parse(nodes), "kit.prefab.json", nullptr, true);
    }
    static void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    static void ExpectSameRotation(engine::Quaternion actual, engine::Quaternion expected) {
        EXPECT_GT(std::fabs(engine::Quaternion::Dot(actual, expected)), 0.99999f)
            << "angle " << engine::Quaternion::Angle(actual, expected);
    }

    engine::Engine engine_;
};

}  // namespace arena::kit
