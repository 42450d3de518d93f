/*
 * Builds a chest's short label from its first constant part and the resource catalogue.
 */
#include "data/chests/ChestUtils.h"

#include <stdexcept>

#include "core/GameManager.h"
#include "data/StaticDataContainer.h"
#include "data/chests/ChestStaticData.h"

namespace arena {

std::string ChestUtils::GetFirstItemDescription(const ChestStaticData& chest) {
    const auto& constant = chest.ConstantReward();
    if (constant.empty())
        throw std::invalid_argument("ChestUtils: chest '" + chest.Ident + "' has no constant part");
    // ConstantReward leaves out null parts, so front() can be dereferenced once the list is known
    // to be non-empty.
    const ChestPartItem& first = *constant.front();
    // Looked up only after the check above, so a chest without constant parts is reported even
    // when no registry is running.
    auto resource = RequireManager<StaticDataContainer>("ChestUtils").GetResourceByIdent(first.Ident);
    if (!resource)
        throw std::invalid_argument("ChestUtils: the first constant part of chest '" + chest.Ident +
                                    "' names no resource ('" + first.Ident + "')");
    return first.StringAmount() + resource->Name();
}

}  // namespace arena
