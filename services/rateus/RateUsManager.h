#pragma once

#include <string>

#include "core/IBaseManager.h"
#include "engine/object/Behaviour.h"
#include "engine/platform/Application.h"

namespace arena {

/// Sends the user to the application's store page to rate it. "{0}" in a link form stands for
/// the application identifier, percent-encoded.
class RateUsManager : public engine::Behaviour, public IBaseManager {
public:
    const char* TypeName() const override { return "RateUsManager"; }

    static constexpr const char* AndroidUrl = "market://details?id={0}";
    static constexpr const char* HuaweiUrl = "appmarket://details?id={0}";
    /// The store's web page, for the desktop, where no store app exists.
    static constexpr const char* AndroidUrlEditor = "https://play.google.com/store/apps/details?id={0}";
    /// "{0}" is the numeric App Store id (IosAppId), not the package name.
    static constexpr const char* IosUrl = "itms-apps://itunes.apple.com/app/id{0}";

    /// The App Store's numeric id of the application, set at design time; while empty, Show()
    /// on iOS opens nothing and says so.
    std::string IosAppId;

    /// Opens the store page for Application::identifier() on this target; returns whether the
    /// platform took the link (a refused link is logged by Application::OpenURL).
    bool Show();

    /// The link form of a target: on Android the Huawei store's when the identifier contains
    /// ".huawei" or ".HUAWEI" (exactly these spellings), else the ordinary store's; on iOS the
    /// App Store's; elsewhere the store's web page.
    static const char* UrlForm(const std::string& identifier, engine::RuntimePlatform platform);
    /// The form with every "{0}" replaced by the percent-encoded identifier (the numeric store
    /// id `iosAppId` on iOS).
    static std::string StoreLink(const std::string& identifier, engine::RuntimePlatform platform,
                                 const std::string& iosAppId = {});
    /// Every byte but letters, digits and "-._~" as %XX.
    static std::string PercentEncode(const std::string& text);

    template <class V>
    void Reflect(V& v) {
        v("IosAppId", IosAppId);
    }
};

}  // namespace arena
