#pragma once

#include <string>
#include <vector>

#include "data/StaticRef.h"

namespace arena {

class ChestStaticData;

/// Framework parameters. The chest lists are written as chest Idents and refer to entries of
/// ChestsStatic once the static data is loaded.
struct BaseParamsStaticData {
    /// Credits text; nothing reads it.
    std::string Credits = "";
    /// Granted once to every user, on every platform.
    std::vector<StaticRef<ChestStaticData>> UserFirstInitChests;
    /// The same for the iOS target only.
    std::vector<StaticRef<ChestStaticData>> IosUserFirstInitChests;
    /// The same for the Android target only.
    std::vector<StaticRef<ChestStaticData>> AndroidUserFirstInitChests;
    /// The iOS store identifier; nothing reads it.
    std::string IosAppId;

    template <class V>
    void Reflect(V& v) {
        v("Credits", Credits);
        v("UserFirstInitChests", UserFirstInitChests);
        v("IosUserFirstInitChests", IosUserFirstInitChests);
        v("AndroidUserFirstInitChests", AndroidUserFirstInitChests);
        v("IosAppId", IosAppId);
    }
};

}  // namespace arena
