#include <gtest/gtest.h>

#include "support/TestDataRoot.h"

// Every test program writes profiles and analytics logs into throw-away folders, never into the
// user's real data folder.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::TestDataRoot::Install();
    int result = RUN_ALL_TESTS();
    testsupport::TestDataRoot::Uninstall();
    return result;
}
