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
#if defined(STACKARENA_HAVE_LIBBACKTRACE)
    // the caller comes first (so the log's own frames are left out), named, with its file and
    // line where there is debug information
    const std::string first = trace.substr(0, trace.find('\n'));
    EXPECT_NE(first.find("TestBody"), std::string::npos) << trace;
    EXPECT_NE(trace.find("main"), std::string::npos) << trace;
    EXPECT_EQ(trace.back(), '\n');
#elif defined(__GLIBC__)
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
