#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "localserver/ServerClock.h"
#include "localserver/TokenIssuer.h"

namespace {

using namespace LocalServer;
using namespace std::chrono_literals;

TEST(TokenIssuerTest, IssuedTokensAreDistinctRandomTexts) {
    ManualServerClock clock;
    TokenIssuer tokens(clock);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        auto issued = tokens.IssueToken("user");
        EXPECT_EQ(issued.token.size(), 64u);
        EXPECT_EQ(issued.token.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(issued.token);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(TokenIssuerTest, ATokenIsValidUntilItsExpiryOnTheServerClock) {
    ManualServerClock clock;
    TokenIssuer tokens(clock);
    auto issued = tokens.IssueToken("user-7", 10s);
    EXPECT_EQ(issued.expiresAt, clock.Now() + 10s);

    auto found = tokens.ValidateToken(issued.token);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->subject, "user-7");
    EXPECT_EQ(tokens.Check(issued.token), TokenCheck::Valid);

    clock.Advance(9999ms);
    EXPECT_TRUE(tokens.ValidateToken(issued.token));
    clock.Advance(1ms);
    EXPECT_FALSE(tokens.ValidateToken(issued.token));
    EXPECT_EQ(tokens.Check(issued.token), TokenCheck::Expired);

    // Moving the clock back (a test setting a date) makes it valid again.
    clock.SetUnixMilliseconds(ManualServerClock::DefaultUnixMilliseconds);
    EXPECT_TRUE(tokens.ValidateToken(issued.token));
}

TEST(TokenIssuerTest, UnknownAndRevokedTokensAreRefused) {
    ManualServerClock clock;
    TokenIssuer tokens(clock);
    auto issued = tokens.IssueToken("user");
    EXPECT_EQ(tokens.Check(""), TokenCheck::Unknown);
    EXPECT_EQ(tokens.Check(issued.token.substr(1)), TokenCheck::Unknown);
    tokens.RevokeToken(issued.token);
    EXPECT_EQ(tokens.Check(issued.token), TokenCheck::Unknown);
    EXPECT_FALSE(tokens.ValidateToken(issued.token));
}

TEST(TokenIssuerTest, ExpiredTokensAreToldApartForADayThenForgottenAndPurged) {
    ManualServerClock clock;
    TokenIssuer tokens(clock);
    auto old = tokens.IssueToken("user-1", 10s);
    auto revoked = tokens.IssueToken("user-2", 10s);
    tokens.RevokeToken(revoked.token);
    auto lasting = tokens.IssueToken("user-3", 48h);
    EXPECT_EQ(tokens.KeptCount(), 2u);

    clock.Advance(10s + TokenIssuer::ExpiredRetention - 1ms);
    EXPECT_EQ(tokens.Check(old.token), TokenCheck::Expired);  // its holder is told to refresh it
    tokens.IssueToken("user-4");
    EXPECT_EQ(tokens.KeptCount(), 3u);

    clock.Advance(1ms);
    EXPECT_EQ(tokens.Check(old.token), TokenCheck::Unknown);
    EXPECT_FALSE(tokens.ValidateToken(old.token));
    tokens.IssueToken("user-5");
    EXPECT_EQ(tokens.KeptCount(), 3u);  // user-1's is gone; user-3, 4 and 5 remain
    EXPECT_EQ(tokens.Check(lasting.token), TokenCheck::Valid);
}

TEST(ServerClockTest, ManualClockStartsAtItsDateAndMovesOnlyWhenTold) {
    ManualServerClock clock;
    EXPECT_EQ(clock.NowUnixMilliseconds(), 1767225600000LL);  // 2026-01-01T00:00:00Z
    clock.Advance(1500ms);
    EXPECT_EQ(clock.NowUnixMilliseconds(), 1767225601500LL);

    SystemServerClock system;
    auto machine = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    EXPECT_NEAR(static_cast<double>(system.NowUnixMilliseconds()), static_cast<double>(machine), 5000.0);
}

}  // namespace
