/*
 * Checks the store links built for different platforms and identifiers, then that showing the
 * rating page opens such a link. The first test calls the link builder directly with a table of
 * cases; the second goes through a live component and records the link in place of opening it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "services/rateus/RateUsManager.h"
#include "support/LogCapture.h"

using namespace arena;
using engine::RuntimePlatform;

TEST(RateUsLinks, TheStoreFormFollowsTheTargetAndTheIdentifier) {
    struct Case {
        const char* identifier;
        RuntimePlatform platform;
        const char* link;
    };
    // On Android the identifier picks between two link schemes. Reserved characters come out
    // percent-encoded, so "&" turns into %26 and a space into %20, while dots stay.
    const Case cases[] = {
        {"com.stackarena.game", RuntimePlatform::Android, "market://details?id=com.stackarena.game"},
        {"com.stackarena.game.huawei", RuntimePlatform::Android,
         "appmarket://details?id=com.stackarena.game.huawei"},
        {"com.stackarena.HUAWEI.game", RuntimePlatform::Android,
         "appmarket://details?id=com.stackarena.HUAWEI.game"},
        // only the two exact spellings count
        {"com.stackarena.game.Huawei", RuntimePlatform::Android,
         "market://details?id=com.stackarena.game.Huawei"},
        {"com.stackarena.game", RuntimePlatform::LinuxPlayer,
         "https://play.google.com/store/apps/details?id=com.stackarena.game"},
        // whatever the identifier holds cannot change the link's shape
        {"a&b=c d;$(x)", RuntimePlatform::LinuxPlayer,
         "https://play.google.com/store/apps/details?id=a%26b%3Dc%20d%3B%24%28x%29"},
        {"x.huawei/../#", RuntimePlatform::Android, "appmarket://details?id=x.huawei%2F..%2F%23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        std::string link = RateUsManager::StoreLink(c.identifier, c.platform);
        EXPECT_EQ(link, c.link);
        // A link that is built correctly but refused by the application's own URL check would
        // still be useless.
        EXPECT_TRUE(engine::Application::IsOpenableURL(link));
    }
    EXPECT_EQ(RateUsManager::StoreLink("com.stackarena.game", RuntimePlatform::IPhonePlayer, "123456"),
              "itms-apps://itunes.apple.com/app/id123456");
}

TEST(RateUsLinks, ShowOpensTheDesktopStorePageForThisApplication) {
    engine::Engine engine;
    std::vector<std::string> opened;
    // The opener only records the link; its true result stands for a successful open, which Show
    // passes on.
    engine::Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* manager = engine::GameObject::Create("GM")->AddComponent<RateUsManager>();
    EXPECT_TRUE(manager->Show());
    // The opener refers to the local vector, so it is removed while that vector still exists.
    engine::Application::SetURLOpener(nullptr);
    // Comparing whole vectors also proves that exactly one link was opened.
    EXPECT_EQ(opened, std::vector<std::string>{RateUsManager::StoreLink(
                          engine::Application::identifier(), engine::Application::platform())});
}
