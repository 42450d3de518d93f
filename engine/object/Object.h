#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/object/ObjectRecord.h"
#include "engine/platform/LifeToken.h"

namespace engine {

/// Base of every scene object and component.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    virtual void set_name(const std::string& value) = 0;
    uint64_t GetInstanceID() const { return RecordOf(*this).instanceId; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    /// True from the moment the object was actually destroyed (not merely scheduled).
    bool IsDestroyed() const { return !token_->alive; }
    /// How many objects have been destroyed in this process so far; a holder of many handles
    /// compares it with the value it saw last to learn cheaply whether any may have died.
    static uint64_t DestroyedCount();

    /// Schedules destruction at the end of the frame (after `delaySeconds` of game time when given).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    /// Destroys at once: disable and destroy steps run now, handles read as none afterwards.
    static void DestroyImmediate(Object* object);
    /// Keeps the object's root alive across single-mode scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class World;
    void MarkDestroyed();
    /// The token's block holds the object's bookkeeping (see ObjectRecord). Static and called
    /// qualified, so a member of the same name in a derived class cannot hide it.
    static ObjectRecord& RecordOf(const Object& object) { return *static_cast<ObjectRecord*>(object.token_.get()); }

private:
    // the only member besides the pointer to the class: the frame walk reads what follows
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
