/*
 * Checks how app links are parsed, how a client version is classified and which distribution page
 * opens for a build. Link and version cases are tables of input and expected result, with the
 * input put in the failure trace. The page cases share process-wide state: an environment
 * variable, the browser object and the system information. That state must be set before the calls
 * and put back afterwards, or later tests in the same process would see it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/utility/device/AppScheme.h"
#include "app/utility/device/DistributeUtility.h"
#include "app/utility/device/VersionChecker.h"
#include "app/utility/device/VersionException.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/Browser.h"

namespace Tamsine {
namespace {

using Params = std::map<std::string, std::string>;

// The query is split on & and = before percent-decoding, which is why a%20b=c%26d yields one
// entry, "a b" to "c&d". In a=1&x=1=2&flag&a=3 the pieces with two equals signs or none are
// dropped and the later a wins, leaving only a=3. A plus sign stays a plus, and escapes that are
// malformed or do not form whole UTF-8 stay as written.
TEST(AppSchemeTest, ParsesPathsAndDecodedParameters) {
    struct Case {
        const char* link;
        bool parses;
        const char* path;
        Params parameters;
    } cases[] = {
        {"app:profile?mid=abc", true, "profile", {{"mid", "abc"}}},
        {"app:gift_box", true, "gift_box", {}},
        {"app:post/create?type=2", true, "post/create", {{"type", "2"}}},
        {"app:x?a=1&x=1=2&flag&a=3", true, "x", {{"a", "3"}}},
        {"app:x?a%20b=c%26d", true, "x", {{"a b", "c&d"}}},
        {"app:x?a+b=%E3%81%82", true, "x", {{"a+b", "\u3042"}}},
        {"app:x?bad=%E3%81&pct=%zz&end=%4", true, "x", {{"bad", "%E3%81"}, {"end", "%4"}, {"pct", "%zz"}}},
        {"app:x?q=%2Fp%3Fr", true, "x", {{"q", "/p?r"}}},
        {"app:", true, "", {}},
        {"app:x?", true, "x", {}},
        {"https:profile", false, nullptr, {}},
        {"APP:profile", false, nullptr, {}},
        {"", false, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const AppScheme scheme(c.link);
        EXPECT_EQ(scheme.IsParseSuccess(), c.parses);
        // A null path marks a link that failed to parse. It differs from "app:", which parses and
        // has an empty path.
        if (c.path) EXPECT_EQ(scheme.Path(), c.path);
        else EXPECT_FALSE(scheme.Path());
        EXPECT_EQ(scheme.parameters(), c.parameters);
    }
    const AppScheme scheme("app:profile?mid=abc");
    EXPECT_EQ(scheme.GetParameter("mid"), "abc");
    // Parameter names are case-sensitive, and a missing one reads as an empty string.
    EXPECT_EQ(scheme.GetParameter("MID"), "");
    // The static parser accepts a link of another scheme and reads what follows the question mark.
    // Text without one gives an empty map.
    EXPECT_EQ(AppScheme::ParseQueryString("https://x/?a=1"), (Params{{"a", "1"}}));
    EXPECT_TRUE(AppScheme::ParseQueryString("no query").empty());
}

// The constructor takes the minimum, the upper limit and the review version, in that order. Both
// limits are inclusive: 1.2.0 and 1.5.0 are Valid, while 1.1.9 and 1.5.1 fall outside. Review
// needs an exact match and is tested first, otherwise 1.6.0 would be UpperLimit.
TEST(VersionCheckerTest, ClassifiesInTheOrderReviewLowerValidUpper) {
    const VersionChecker checker("1.2.0", "1.5.0", "1.6.0");
    struct Case {
        const char* version;
        VersionStatus status;
    } cases[] = {
        {"1.6.0", VersionStatus::Review},     {"1.1.9", VersionStatus::LowerLimit}, {"1.5.0", VersionStatus::Valid},
        {"1.5.1", VersionStatus::UpperLimit}, {"1.2.0", VersionStatus::Valid},      {"2.0.0", VersionStatus::UpperLimit},
        {" 1.5.0", VersionStatus::Valid},     {"+1.2.0", VersionStatus::Valid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(checker.Check(c.version), c.status);
    }
    // The review version wins even below the minimum.
    EXPECT_EQ(VersionChecker("2.0.0", "3.0.0", "1.0.0").Check("1.0.0"), VersionStatus::Review);
}

// Versions compare as one weighted sum, not part by part: 1.0.1000 and 1.1.0 both come to
// 1,001,000 and so are equal.
TEST(VersionCheckerTest, ComparesWithTheWeightsInSixtyFourBits) {
    EXPECT_EQ(VersionChecker::Compare({1, 0, 1000}, {1, 1, 0}), 0);
    // 2147 x 1,000,000 is past 32 bits.
    EXPECT_EQ(VersionChecker::Compare({2147, 0, 0}, {0, 0, 0}), 1);
    // The smallest int is spelled as a subtraction because 2147483648 does not fit in an int
    // literal.
    EXPECT_EQ(VersionChecker::Compare({-2147483647 - 1, 0, 0}, {2147483647, 0, 0}), -1);
    // 4295.0.0 weighs 4,295,000,000, just above the unsigned 32-bit maximum of 4,294,967,295.
    EXPECT_EQ(VersionChecker("0.0.0", "5000.0.0", "9999.9.9").Check("4295.0.0"), VersionStatus::Valid);
}

TEST(VersionCheckerTest, BadVersionsRaise) {
    const VersionChecker checker("1.2.0", "1.5.0", "1.6.0");
    for (const char* version : {"1.2", "1.2.3.4", "7"}) {
        SCOPED_TRACE(version);
        // The catch is written out because the exception's status has to be read. ADD_FAILURE
        // covers the path where nothing is thrown.
        try {
            checker.Check(version);
            ADD_FAILURE() << "no error";
        } catch (const VersionException& e) {
            EXPECT_EQ(e.Status(), VersionStatus::Unknown);
        }
    }
    EXPECT_THROW(checker.Check("1.x.0"), Engine::FormatException);
    // This text has both a bad number and too few parts. The format error wins, so the parts are
    // converted before they are counted.
    EXPECT_THROW(checker.Check("1.x"), Engine::FormatException);
    EXPECT_THROW(checker.Check(""), Engine::FormatException);
    EXPECT_THROW(checker.Check("1..0"), Engine::FormatException);
    EXPECT_THROW(checker.Check("1.2.99999999999"), Engine::OverflowException);
    // A bad minimum is only read when it is reached.
    const VersionChecker badMinimum("x", "1.5.0", "1.6.0");
    // An exact review match returns before the minimum is parsed, so the bad "x" surfaces only
    // with the next call.
    EXPECT_EQ(badMinimum.Check("1.6.0"), VersionStatus::Review);
    EXPECT_THROW(badMinimum.Check("1.5.0"), Engine::FormatException);
}

// The key picks the name's prefix and suffix and the platform its middle part. The value 9 matches
// no enumerator here and gets the Production page.
TEST(DistributeUtilityTest, OpensThePageOfEachBuildVariant) {
    setenv("PLUMETTA_DISTRIBUTEPATH", "https://distribution.example/orgs/plumetta/apps", 1);
    struct Case {
        ClientBuildKey key;
        const char* page;
    } cases[] = {
        {ClientBuildKey::Develop, "Tamsine-Android-Dev"}, {ClientBuildKey::Daily, "Tamsine-Android-Day"},
        {ClientBuildKey::Beta, "plumetta-Android-Beta"},  {ClientBuildKey::Purchase, "plumetta-Android-Billing"},
        {ClientBuildKey::Production, "plumetta-Android"}, {static_cast<ClientBuildKey>(9), "plumetta-Android"},
    };
    auto& browser = Engine::Platform::Browser::Instance();
    browser.Reset();
    browser.SetLaunchesSystemBrowser(false);
    // The expected pages are the Android ones although no platform has been set yet, so this loop
    // depends on the default and must run before the SetPlatform calls.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        DistributeUtility::OpenDistributePage(c.key);
        EXPECT_EQ(browser.Opened().back(), std::string("https://distribution.example/orgs/plumetta/apps/") + c.page);
    }
    Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(DistributeUtility::GetDistributePageUrl(ClientBuildKey::Develop),
              "https://distribution.example/orgs/plumetta/apps/Tamsine-iOS-Dev");
    // This platform contributes an empty middle part, which leaves two hyphens in a row.
    Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(DistributeUtility::GetDistributePageUrl(ClientBuildKey::Beta),
              "https://distribution.example/orgs/plumetta/apps/plumetta--Beta");
    Engine::SystemInfo::SetIsEditor(true);
    const auto opened = browser.Opened().size();
    DistributeUtility::OpenDistributePage(ClientBuildKey::Develop);
    EXPECT_EQ(browser.Opened().size(), opened) << "nothing in the editor";
    // The checks above are EXPECTs, which do not leave the test on failure, so this cleanup is
    // still reached.
    Engine::SystemInfo::Reset();
    unsetenv("PLUMETTA_DISTRIBUTEPATH");
    browser.Reset();
}

}  // namespace
}  // namespace Tamsine
