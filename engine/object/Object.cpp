/*
 * Gives objects their life token and instance id, counts destructions, and hands destroy and
 * keep-alive requests to the current World. Requests for null or already destroyed objects are
 * ignored.
 */
#include "engine/object/Object.h"

#include <atomic>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
std::atomic<uint64_t> g_destroyed{0};
}

Object::Object() : token_(std::make_shared<ObjectRecord>(g_nextInstanceId++)) {}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
    // The destructor also comes through here, so an object marked earlier is still counted once.
    if (!token_->alive) return;
    token_->alive = false;
    ++g_destroyed;
}

uint64_t Object::DestroyedCount() { return g_destroyed.load(); }

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    World::Current().ScheduleDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    World::Current().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || object->IsDestroyed()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    // The root is moved, so passing a child or a component keeps its whole tree.
    World::Current().MoveToDontDestroyOnLoad(go->transform()->root()->gameObject());
}

}  // namespace engine
