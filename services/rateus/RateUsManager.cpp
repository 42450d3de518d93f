/*
 * Builds the store link for the running platform and asks the platform to open it. Show checks the
 * iOS id, UrlForm picks the template, and StoreLink fills in the encoded value.
 */
#include "services/rateus/RateUsManager.h"

#include "engine/platform/Log.h"

namespace arena {

const char* RateUsManager::UrlForm(const std::string& identifier, engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::Android:
            if (identifier.find(".huawei") != std::string::npos ||
                identifier.find(".HUAWEI") != std::string::npos)
                return HuaweiUrl;
            return AndroidUrl;
        case engine::RuntimePlatform::IPhonePlayer: return IosUrl;
        case engine::RuntimePlatform::LinuxPlayer: return AndroidUrlEditor;
    }
    return AndroidUrlEditor;
}

std::string RateUsManager::PercentEncode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. A space
    // (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xf];
        }
    }
    return out;
}

std::string RateUsManager::StoreLink(const std::string& identifier, engine::RuntimePlatform platform,
                                     const std::string& iosAppId) {
    std::string link = UrlForm(identifier, platform);
    std::string value = PercentEncode(platform == engine::RuntimePlatform::IPhonePlayer ? iosAppId : identifier);
    for (size_t at = link.find("{0}"); at != std::string::npos; at = link.find("{0}", at + value.size()))
        link.replace(at, 3, value);
    return link;
}

bool RateUsManager::Show() {
    engine::RuntimePlatform platform = engine::Application::platform();
    // Checked before the link is built, because an empty id would leave a link that names no
    // application.
    if (platform == engine::RuntimePlatform::IPhonePlayer && IosAppId.empty()) {
        engine::Log::Warning("RateUsManager: no App Store id is set (IosAppId); the store page is not opened");
        return false;
    }
    return engine::Application::OpenURL(StoreLink(engine::Application::identifier(), platform, IosAppId));
}

}  // namespace arena
