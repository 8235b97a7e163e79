/*
 * Checks the rules that turn text, numbers and colours into strings and back. Most tests are
 * tables: a loop feeds each row to one helper, and SCOPED_TRACE names the row in a failure, so a
 * new rule usually needs only a new row. The two fakes serve the placeholder test alone, which
 * hands them to the helper through the read-only user interface. The placeholder and palette tests
 * also depend on state outside their arguments, an environment variable and the active palette, so
 * the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/utility/text/DecimalExtension.h"
#include "app/utility/text/FloatUtility.h"
#include "app/utility/graphics/JsonColorConverter.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/text/UriExtention.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "framework/core/StringExtension.h"

namespace Tamsine {
namespace {

// Only the two ids given to the constructor carry data. The name is empty and the other properties
// are default-built, so a test that needs one of them must extend this class first.
class FakeAccount : public User::IReadOnlyAccount {
public:
    FakeAccount(std::string mid, std::string userId) : mid_(std::move(mid)), userId_(std::move(userId)) {}
    std::string Mid() const override { return mid_; }
    std::string UserId() const override { return userId_; }
    std::string UserName() const override { return {}; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const override { return {}; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const override { return {}; }
    Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const override { return pinCount_; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const override { return {}; }

private:
    std::string mid_, userId_;
    Engine::Rx::ReactiveProperty<std::int32_t> pinCount_;
};

// Holds the account by value and hands out its address, so the pointer from Account() is good only
// while this model lives. The other parts are null: code run against this fake may read the
// account and nothing else.
class FakeUserModel : public User::IReadOnlyUserModel {
public:
    explicit FakeUserModel(FakeAccount account) : account_(std::move(account)) {}
    const User::IReadOnlyAccount* Account() const override { return &account_; }
    const User::IReadOnlyUserWalletModel* Wallet() const override { return nullptr; }
    const User::IReadOnlyUserTicketModel* Ticket() const override { return nullptr; }
    const IReadOnlyInventoryModel* Inventory() const override { return nullptr; }
    const User::IReadOnlyProfileModel* Profile() const override { return nullptr; }
    const IReadOnlyFollowModel* Follow() const override { return nullptr; }
    const IReadOnlyWishModel* Wish() const override { return nullptr; }
    Engine::Rx::Observable<pb::AccessToken> UpdateAccessTokenObs() const override {
        return Engine::Rx::Observable<pb::AccessToken>();
    }

private:
    FakeAccount account_;
};

// The limit counts UTF-16 units and includes the three dots. For "abcdefgh" and 6, three units are
// left for text, giving "abc...". An element that would pass that budget is dropped whole: after
// "ab" the two-unit emoji would make four, so the result is "ab...". A dot at the end of the kept
// part merges with the ellipsis, so "ab.defgh" does not end in four dots.
TEST(StringExtensionTest, TruncatesAtWholeTextElements) {
    struct Case {
        const char* input;
        int maxLength;
        const char* expected;
    } cases[] = {
        {"abcdefgh", 6, "abc..."},
        {"ab.defgh", 6, "ab..."},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 3, "..."},
        {"", 3, ""},
        // U+1F600 is two units: a cut never halves it.
        {"ab\U0001F600cdef", 6, "ab..."},
        {"a\U0001F600cdefg", 6, "a\U0001F600..."},
        // A letter keeps its combining mark.
        {"abe\u0301defg", 7, "abe\u0301..."},
        {"abe\u0301defg", 6, "ab..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringExtension::TruncateAndAppendEllipsis(c.input, c.maxLength), c.expected);
    }
    // Below three there is no room even for the dots, so the call throws instead of returning a
    // longer text than asked for. Exactly 3 is still valid and gives the dots alone.
    EXPECT_THROW(StringExtension::TruncateAndAppendEllipsis("abcdef", 2), Engine::ArgumentOutOfRangeException);
}

TEST(StringExtensionTest, FindsWebAddressesOnlyAtTheStart) {
    struct Case {
        const char* input;
        bool valid;
    } cases[] = {
        {"https://example.com", true},
        {"http://www.example.co.jp/a/b?c=1&d=%20 for more", true},
        {"https://a.example/x?m=[@mid]", true},
        {"see http://www.example.co.jp/a/b?c=1&d=%20 for more", false},
        {"javascript:alert('http://a.b')", false},
        {"file:///x?u=http://a.b", false},
        {"intent://scan#Intent;S.browser_fallback_url=http://a.b;end", false},
        {"app:post?post_id=1&u=https://a.b", false},
        {" https://example.com", false},
        {"\nhttps://example.com", false},
        {"HTTPS://example.com", false},
        {"https://例え.テスト/パス", true},
        {"http://localhost", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringExtension::IsValidUrl(c.input), c.valid);
    }
}

TEST(StringExtensionTest, FillsUserPlaceholdersFormEncodedOnRequest) {
    Engine::TestClock clock;
    Engine::ScopedPaths paths;
    Engine::SystemInfo::Reset();
    FakeUserModel user(FakeAccount("m id/1", "Ünï*_(x)~"));
    // The value expected for [@did] comes from this variable, so it has to be set before the first
    // replacement. Its plus sign shows the encoding: left as it is, it would read as a space in a
    // form-encoded query.
    setenv("PLUMETTA_DEVICEID", "d+1", 1);
    // Form encoding turns a space into a plus, writes escapes with lower-case hex digits and
    // escapes the tilde, but keeps the star, underscore and parentheses. A placeholder that occurs
    // twice is filled both times.
    EXPECT_EQ(StringExtension::ReplaceUserFormatString("https://x/?m=[@mid]&p=[@pid]&d=[@did]&m2=[@mid]", &user, true),
              "https://x/?m=m+id%2f1&p=%c3%9cn%c3%af*_(x)%7e&d=d%2b1&m2=m+id%2f1");
    EXPECT_EQ(StringExtension::ReplaceUserFormatString("[@mid]|[@pid]|[@did]", &user, false), "m id/1|Ünï*_(x)~|d+1");
    // Without a user the known placeholders become empty text and do not stay visible. Names are
    // case-sensitive, so [@MID] is not a placeholder and passes through unchanged.
    EXPECT_EQ(StringExtension::ReplaceUserFormatString("[@mid]|[@pid]|[@MID]", nullptr, false), "||[@MID]");
    // The environment belongs to the whole process, so the variable is removed to keep it from
    // reaching later tests.
    unsetenv("PLUMETTA_DEVICEID");
}

// An underscore goes in only where a capital follows a lower-case letter. In "aBC" that happens
// once, before B, and C is merely lowered, giving "a_bc". A digit does not count as a lower-case
// letter, so "x1Y" gets no underscore. Letters outside ASCII are lowered too.
TEST(StringExtensionTest, SnakeCase) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"userLoginEvent", "user_login_event"}, {"aBC", "a_bc"},     {"ABC", "abc"},
        {"already_snake", "already_snake"},     {"aBcD", "a_bc_d"},   {"", ""},
        {"x1Y", "x1y"},                         {"ÄrgerNow", "ärger_now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringExtension::ToSnakeCase(c.input), c.expected);
    }
}

// The shorter text is tested against the longer one, whichever argument it is, so swapping the
// arguments does not change the answer. An empty text therefore matches everything at both ends.
TEST(StringExtensionTest, PrefixAndSuffixTestsGoBothWays) {
    struct Case {
        const char* a;
        const char* b;
        bool startsWith;
        bool endsWith;
    } cases[] = {
        {"ab", "abc", true, false},   {"abc", "ab", true, false},  {"abd", "abc", false, false},
        {"", "abc", true, true},      {"abc", "", true, true},     {"xbc", "bc", false, true},
        {"bc", "abc", false, true},   {"abc", "abc", true, true},  {"あい", "あいう", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Brivel::StringExtension::CustomStartsWith(c.a, c.b), c.startsWith);
        EXPECT_EQ(Brivel::StringExtension::CustomEndsWith(c.a, c.b), c.endsWith);
    }
}

// A pair counts only when it has exactly one equals sign: "b=2=3" and a bare "a" are skipped,
// while "a=" is found with an empty value. The scan goes on past a skipped pair, so c is still
// found after b. Values come back undecoded, a fragment is cut off, and a missing key gives two
// empty optionals, which differ from empty strings.
TEST(UriExtentionTest, FindsTheFirstPairOfTheKey) {
    using Pair = UriExtention::QueryPair;
    const Pair none{std::nullopt, std::nullopt};
    struct Case {
        const char* uri;
        const char* key;
        Pair expected;
    } cases[] = {
        {"https://x/p?a=1&b=2=3&c=x", "a", {"a", "1"}},
        {"https://x/p?a=1&b=2=3&c=x", "b", none},
        {"https://x/p?a=1&b=2=3&c=x", "c", {"c", "x"}},
        {"https://x/p??a=1", "a", {"a", "1"}},
        {"https://x/p?a=%20&a=2", "a", {"a", "%20"}},
        {"https://x/p?a=1#frag", "a", {"a", "1"}},
        {"https://x/p?A=1", "a", none},
        {"https://x/p?a", "a", none},
        {"https://x/p?a=", "a", {"a", ""}},
        {"https://x/p", "a", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + " " + c.key);
        EXPECT_EQ(UriExtention::GetQuery(c.uri, c.key), c.expected);
    }
}

// Truncation, not flooring: -0.5 and 0.5 both have the integer part 0, where a floor would give -1
// and 0. NaN does not equal even zero.
TEST(FloatUtilityTest, ComparesIntegerPartsTowardZero) {
    EXPECT_TRUE(FloatUtility::AreIntegerPartsEqual(3.9f, 3.1f));
    EXPECT_TRUE(FloatUtility::AreIntegerPartsEqual(-0.5f, 0.5f));
    EXPECT_FALSE(FloatUtility::AreIntegerPartsEqual(-1.5f, -0.5f));
    EXPECT_FALSE(FloatUtility::AreIntegerPartsEqual(2.0f, 1.9999f));
    EXPECT_FALSE(FloatUtility::AreIntegerPartsEqual(std::numeric_limits<float>::quiet_NaN(), 0.0f));
}

// Rounding goes towards negative infinity, so 0.19 becomes 0.1 but -0.05 becomes -0.1. A zero
// decimal is dropped and no thousands separators are added. The last row has 29 digits, more than
// a double can hold, and must come through unchanged.
TEST(DecimalExtensionTest, CurrencyTextRoundsDownToOneDecimal) {
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"0", "0"},          {"0.00", "0"},       {"0.05", "0"},       {"12.0", "12"},     {"1234.56", "1234.5"},
        {"-0.05", "-0.1"},   {"-1234.56", "-1234.6"}, {"0.19", "0.1"},  {"1000000", "1000000"},
        {"7922816251426433759354395033.5", "7922816251426433759354395033.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DecimalExtension::ToCurrencyString(DecimalExtension::ParseDecimal(c.value)), c.expected);
    }
}

// Blank text, the ideographic space included, parses successfully as zero. Malformed text and
// numbers out of range also give zero but report failure, so only the returned flag tells the two
// apart. Trailing zeros survive: "-12.50" keeps both decimals.
TEST(DecimalExtensionTest, ParsesWithEveryStyleOrGivesZero) {
    struct Case {
        const char* text;
        const char* value;
        bool parses;
    } cases[] = {
        {"1,234.5", "1234.5", true}, {"  -12.50 ", "-12.50", true}, {"(3)", "-3", true},   {"3-", "-3", true},
        {"1.5e2", "150", true},      {"\u00A47", "7", true},        {"", "0", true},       {"\u3000 ", "0", true},
        {"abc", "0", false},         {"1e99", "0", false},          {"1.2.3", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value no row expects, so a failed parse must really write the zero.
        Engine::Decimal result = 99;
        EXPECT_EQ(DecimalExtension::TryParseDecimal(c.text, result), c.parses);
        EXPECT_EQ(result.ToString(), c.value);
        EXPECT_EQ(DecimalExtension::ParseDecimal(c.text).ToString(), c.value);
    }
    // Floats convert through their short decimal form, not their exact binary value: 1e20f is
    // really 100000002004087734272 but gives a one and twenty zeros. Infinity has no decimal value
    // and becomes zero.
    EXPECT_EQ(DecimalExtension::ParseDecimal(0.1f).ToString(), "0.1");
    EXPECT_EQ(DecimalExtension::ParseDecimal(1e20f).ToString(), "100000000000000000000");
    EXPECT_EQ(DecimalExtension::ParseDecimal(std::numeric_limits<float>::infinity()).ToString(), "0");
}

// Components outside 0 to 1 are included because they must come back unclamped. The ordered JSON
// type matters here: the plain one sorts its keys and would write a, b, g, r.
TEST(JsonColorConverterTest, WritesShortestComponentsInOrderAndReadsThemBack) {
    const Engine::Color colors[] = {{0.1f, 0.2f, 0.3f, 1.0f}, {1.0f / 3, 0, 1e-8f, 0.5f}, {0.123456789f, 2.5f, -1, 0}};
    for (const auto& color : colors) {
        const nlohmann::ordered_json json = color;
        const Engine::Color back = nlohmann::ordered_json::parse(json.dump()).get<Engine::Color>();
        EXPECT_TRUE(back.Equals(color)) << json.dump();
    }
    EXPECT_EQ(nlohmann::ordered_json(Engine::Color(0.1f, 0.2f, 0.3f, 1.0f)).dump(), R"({"r":0.1,"g":0.2,"b":0.3,"a":1.0})");
    // Written as a double, this third would show extra digits, 0.3333333432674408; eight digits
    // are enough to read the same float back.
    EXPECT_EQ(JsonColorConverter::Write({1.0f / 3, 0, 0, 1}).dump(), R"({"r":0.33333334,"g":0.0,"b":0.0,"a":1.0})");
    // All four components are required and must be numbers. A missing alpha is an error and is not
    // taken as opaque.
    EXPECT_THROW(JsonColorConverter::Read(nlohmann::ordered_json::parse(R"({"r":1,"g":1,"b":1})")),
                 Engine::SerializationException);
    EXPECT_THROW(JsonColorConverter::Read(nlohmann::ordered_json::parse(R"({"r":1,"g":1,"b":1,"a":"x"})")),
                 Engine::SerializationException);
}

TEST(PaletteColorPropertyTest, ReadsTheActivePaletteOrWhite) {
    Engine::TestClock clock;
    PaletteColorProperty property{"Text/Accent"};
    // The same property object is read before and after the palette is set, so it must look the
    // colour up at each call and not when it is built. The code holds red, green and blue only:
    // 255, 92 and 138 give FF5C8A, and the alpha of 0.5 shows up in Color() alone.
    EXPECT_EQ(property.ColorCode(), "FFFFFF");
    auto palette = std::make_shared<Engine::ColorPalette>("Test");
    palette->SetColor("Text/Accent", {1.0f, 92 / 255.0f, 138 / 255.0f, 0.5f});
    Engine::ColorPaletteStore::SetActivePalette(palette);
    EXPECT_EQ(property.Id(), "Text/Accent");
    EXPECT_EQ(property.ColorCode(), "FF5C8A");
    EXPECT_FLOAT_EQ(property.Color().a, 0.5f);
    EXPECT_EQ(PaletteColorProperty{"Missing"}.ColorCode(), "FFFFFF");
}

}  // namespace
}  // namespace Tamsine
