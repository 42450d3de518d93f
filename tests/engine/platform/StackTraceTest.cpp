#include "engine/platform/StackTrace.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

TEST(StackTrace, AMessageCarriesItsCallersStackOnlyToListenersThatAskForIt) {
    Log::SetStderrEnabled(false);
    std::string plain, trace;
    const int a = Log::Subscribe([&](LogType, const std::string& m) { plain = m; });
    const int b = Log::SubscribeWithStack([&](LogType, const std::string&, const std::string& t) { trace = t; });
    Log::Error("traced");
    Log::Unsubscribe(a);
    Log::UnsubscribeWithStack(b);
    Log::SetStderrEnabled(true);
    EXPECT_EQ(plain, "traced");
#if defined(__GLIBC__)
    ASSERT_FALSE(trace.empty());
    // the outermost frames are the C library's start-up, named by its module
    EXPECT_NE(trace.find("libc.so"), std::string::npos) << trace;
    EXPECT_EQ(trace.back(), '\n');
#else
    EXPECT_TRUE(trace.empty());
#endif
}

}  // namespace
}  // namespace engine
