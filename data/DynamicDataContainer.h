#pragma once

#include "core/IBaseManager.h"

namespace arena {

/// Root of the run-time and saved user data.
class DynamicDataContainer : public IBaseManager {
public:
    DynamicDataContainer() = default;
    virtual void Init() {}
    virtual void FirstInit() {}
};

}  // namespace arena
