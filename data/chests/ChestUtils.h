#pragma once

#include <string>

namespace arena {

class ChestStaticData;

/// Text helpers over chests for item renderers.
class ChestUtils {
public:
    /// The first constant part's StringAmount immediately followed by the Name of the resource it
    /// names ("5Resources.coins.Name"). Throws std::invalid_argument when the chest has no
    /// constant part or that part does not name a resource of the catalogue.
    static std::string GetFirstItemDescription(const ChestStaticData& chest);
};

}  // namespace arena
