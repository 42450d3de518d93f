#pragma once

#include <cstdint>
#include <string>

namespace arena {

/// How often one reward part was drawn from one chest; Ident is the part key
/// ("<kind name>_<part Ident>").
struct ChestPartCountData {
    std::string Ident;
    int32_t Count = 0;

    template <class V>
    void Reflect(V& v) {
        v("Ident", Ident);
        v("Count", Count);
    }
};

}  // namespace arena
