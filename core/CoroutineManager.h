#pragma once

#include "core/IBaseManager.h"
#include "core/SingletonBehaviour.h"

namespace arena {

/// Hosts routines started by static code (animation waits, navigation-mesh rebuilds).
class CoroutineManager : public SingletonBehaviour<CoroutineManager>, public IBaseManager {
public:
    const char* TypeName() const override { return "CoroutineManager"; }
};

}  // namespace arena
