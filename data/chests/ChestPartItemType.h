#pragma once

#include <cstdint>
#include <string>

namespace arena {

/// The kind of an item: Resource and Chest name a catalogue entry by Ident; Social has none.
enum class ChestPartItemType : int32_t { Resource = 0, Chest = 1, Social = 2 };

/// "Resource", "Chest" or "Social"; any other stored value as its decimal number.
inline std::string ToString(ChestPartItemType type) {
    switch (type) {
        case ChestPartItemType::Resource:
            return "Resource";
        case ChestPartItemType::Chest:
            return "Chest";
        case ChestPartItemType::Social:
            return "Social";
    }
    return std::to_string(static_cast<int32_t>(type));
}

/// True for the three named kinds (a stored number may be anything).
inline bool IsKnownItemType(ChestPartItemType type) {
    return type == ChestPartItemType::Resource || type == ChestPartItemType::Chest ||
           type == ChestPartItemType::Social;
}

}  // namespace arena
