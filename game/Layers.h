#pragma once

#include <initializer_list>
#include <vector>

namespace arena {

/// Physics layer numbers of the arena.
struct Layers {
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    static constexpr int CHARACTER = 8;
    static constexpr int GROUND = 9;
    static constexpr int PART = 10;
    static constexpr int BORDER = 11;
    static constexpr int CHARACTER_INVISIBLE = 12;
    static constexpr int IGNORE_ALL = 13;

    /// Bit (layer mod 32) set for every given layer; empty gives 0.
    static int onlyIncluding(const std::vector<int>& layers) {
        unsigned mask = 0;
        for (int layer : layers) mask |= 1u << (static_cast<unsigned>(layer) % 32u);
        return static_cast<int>(mask);
    }
    static int everythingBut(const std::vector<int>& layers) { return ~onlyIncluding(layers); }
};

}  // namespace arena
