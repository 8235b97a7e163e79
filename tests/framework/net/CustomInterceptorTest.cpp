/*
 * Checks how CustomInterceptor keeps a token, its expiry and the cookies, and turns them into the
 * headers of a call. Within a test the steps share one interceptor, so their order matters. One
 * more test pins LogHelper, which must stay off file output even when asked for it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/net/CustomInterceptor.h"
#include "framework/net/LogHelper.h"

namespace {

using namespace Brivel::Net;

TEST(CustomInterceptorTest, TheTokenCheckHoldsAtTheExpiryAndNotAMillisecondBefore) {
    CustomInterceptor interceptor(nullptr);
    // No token yet: never due.
    EXPECT_FALSE(interceptor.HasToken());
    EXPECT_FALSE(interceptor.TokenAvailable(INT64_MAX));
    EXPECT_EQ(interceptor.TokenExpireAt(), 0);

    interceptor.UpdateToken("token", 5000);
    struct Case {
        std::int64_t now;
        bool due;
    };
    // The rule is now >= expiry: for 5000, 4999 is not due and 5000 is. INT64_MIN would overflow a
    // check written as expiry minus now.
    const Case cases[] = {{4999, false}, {5000, true}, {5001, true}, {INT64_MIN, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(interceptor.TokenAvailable(c.now), c.due) << c.now;
        // Answering true does not remove the token: the row for 5001 still finds it after the one
        // for 5000.
        EXPECT_EQ(interceptor.ExpireToken(c.now), c.due) << c.now;
    }

    // An empty token is no token, whatever its expiry.
    interceptor.UpdateToken("", 0);
    EXPECT_FALSE(interceptor.HasToken());
    EXPECT_FALSE(interceptor.TokenAvailable(1));
}

TEST(CustomInterceptorTest, NoAuthScopesKeepTheRefreshAwayUntilAllAreClosed) {
    CustomInterceptor interceptor(nullptr);
    // Expiry 0 makes the token due at time 1, so the false results below come from the open
    // scopes.
    interceptor.UpdateToken("token", 0);
    EXPECT_TRUE(interceptor.HasToken());
    auto outer = interceptor.NoAuthScope();
    {
        auto inner = interceptor.NoAuthScope();
        EXPECT_FALSE(interceptor.HasToken());
        EXPECT_FALSE(interceptor.TokenAvailable(1));
    }
    EXPECT_FALSE(interceptor.HasToken());
    outer.Dispose();
    EXPECT_TRUE(interceptor.HasToken());
    EXPECT_TRUE(interceptor.TokenAvailable(1));
    // The scope changes no entry.
    auto scope = interceptor.NoAuthScope();
    // The token is hidden from the checks but still sent, so a call made inside the scope carries
    // it.
    EXPECT_EQ(interceptor.Header(), (Metadata{{"authorization", "Bearer token"}}));
}

TEST(CustomInterceptorTest, TheHeaderIsAFreshCopyAndReplacesTheCallersHeaders) {
    CustomInterceptor interceptor(nullptr);
    EXPECT_TRUE(interceptor.Header().empty());
    interceptor.UpdateCookie({"b=2", "a=1"});
    interceptor.UpdateToken("t", 1);
    const auto before = interceptor.Header();
    EXPECT_EQ(before, (Metadata{{"authorization", "Bearer t"}, {"cookie", "b=2"}, {"cookie", "a=1"}}));
    interceptor.UpdateToken("u", 2);
    // A call keeps the entries that were current when it started.
    EXPECT_EQ(before[0].second, "Bearer t");

    const auto deadline = std::chrono::system_clock::now() + std::chrono::seconds(5);
    Engine::CancellationTokenSource source;
    // x-own must be gone afterwards: the interceptor's entries replace the caller's headers, while
    // method, host, deadline and cancellation token pass through.
    CallContext origin{"/pb.SandboxService/Echo", "host", {{{"x-own", "1"}}, deadline, source.Token()}};
    for (auto context : {interceptor.AsyncUnaryCall(origin), interceptor.AsyncServerStreamingCall(origin),
                         interceptor.AsyncDuplexStreamingCall(origin)}) {
        EXPECT_EQ(context.method, origin.method);
        EXPECT_EQ(context.host, "host");
        EXPECT_EQ(context.options.deadline, deadline);
        EXPECT_TRUE(context.options.cancellationToken == source.Token());
        EXPECT_EQ(context.options.headers, (Metadata{{"authorization", "Bearer u"}, {"cookie", "b=2"}, {"cookie", "a=1"}}));
    }
}

TEST(LogHelperTest, TheNetworkLogNeverGoesToAFile) {
    LogHelper::SetOutputLog(true);
    EXPECT_FALSE(LogHelper::IsOutput());
    EXPECT_EQ(LogHelper::GetOutputPath(), "");
}

}  // namespace
