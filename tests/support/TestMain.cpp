#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "support/TempDir.h"

// Every framework test binary writes profiles and analytics logs into a throw-away folder,
// never into the user's real data folder.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::TempDir dataFolder;
    engine::Application::SetDataFolder(dataFolder.path());
    int result = RUN_ALL_TESTS();
    engine::Application::SetDataFolder({});
    return result;
}
