#pragma once

#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"

namespace arena {

/// Translation lookup. There are no translations yet, so every key comes back as it is.
class LocalizationManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "LocalizationManager"; }
    std::string GetTranslation(const std::string& key) const { return key; }
    void SetParameter(const std::string& key, const std::string& value) {
        (void)key;
        (void)value;
    }
};

}  // namespace arena
