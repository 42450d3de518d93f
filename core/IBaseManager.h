#pragma once

namespace arena {

/// Marker of every service registered in the GameManager.
class IBaseManager {
public:
    virtual ~IBaseManager() = default;
};

}  // namespace arena
