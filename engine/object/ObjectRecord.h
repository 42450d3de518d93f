#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/object/RequireComponents.h"
#include "engine/platform/LifeToken.h"

namespace engine {

/// What an object keeps about itself outside its own memory: the life flag its handles share,
/// and the bookkeeping that only creation, registration and destruction read. The frame walk
/// reads a behaviour's pointer to its class and then its own fields, so everything the walk
/// does not need lives here, in the block the life token already takes, and a small behaviour
/// fits one cache line. The record outlives its object for as long as a handle holds the token;
/// only `alive` means anything then.
struct ObjectRecord : LifeToken {
    explicit ObjectRecord(std::uint64_t id) : instanceId(id) {}

    std::uint64_t instanceId;
    /// The siblings the component's type declared it needs (RequireComponents), or null.
    const RequirementList* requirements = nullptr;
    /// A behaviour's index in the world's list of registered behaviours.
    std::size_t updateSlot = static_cast<std::size_t>(-1);
    /// A behaviour's registration number, which orders the frame walk; 0 while unregistered.
    std::uint64_t stepOrder = 0;
};

}  // namespace engine
