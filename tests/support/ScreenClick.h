#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GameObjectUtils.h"
#include "engine/Engine.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

/// Centre of `rect`'s screen rectangle, where a person would press it.
inline engine::Vector2 ScreenCentre(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

/// Presses the pointer on the centre of `window`'s descendant `buttonName` on the next frame,
/// releases it there on the frame after, and steps past the release; fails the test when
/// there is no such descendant.
inline void ClickNamed(engine::Engine& engine, engine::ScriptedPointer& pointer, engine::GameObject* window,
                       const std::string& buttonName) {
    engine::Transform* t = arena::GameObjectUtils::FindDescendentTransform(window->transform(), buttonName);
    ASSERT_NE(t, nullptr) << buttonName;
    const engine::Vector2 c = ScreenCentre(*t->gameObject()->GetComponent<engine::RectTransform>());
    const uint64_t next = engine::Time::frameCount() + 1;
    pointer.Down(next, c.x, c.y).Up(next + 1, c.x, c.y);
    engine.Step(2);
}

}  // namespace testsupport
