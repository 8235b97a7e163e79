/*
 * Checks how a table of page addresses finds an entry, extends it with user and device details,
 * encodes form values and loads itself from JSON. Tests build a configuration from page and
 * address pairs or from JSON text. The fixture puts fixed device details into the static
 * SystemInfo before each test and resets them afterwards, because the expected addresses end in
 * those values. Log output is captured where a refused address or a skipped item must leave a
 * trace and where a plain absence must not.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/config/WebUrlConfiguration.h"
#include "engine/core/SystemInfo.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::LogType;
using Engine::SystemInfo;
using Engine::Testing::LogCapture;

// The device as the page addresses report it.
class WebUrlConfigurationTest : public ::testing::Test {
protected:
    // SystemInfo keeps these values as static state, so they have to be in place before a test
    // asks for an address. The blanks and the slash in the operating system text come out as + and
    // %2f in DeviceQuery.
    void SetUp() override {
        SystemInfo::SetOperatingSystem("Android OS 14 / API-34");
        SystemInfo::SetAppVersion("1.2.0");
        SystemInfo::SetDeviceModel("Pixel 8");
    }
    // Without the reset, the device details would stay visible to tests that run later in the same
    // process.
    void TearDown() override { SystemInfo::Reset(); }

    // The encoded form of the three values from SetUp, in the order the address carries them. A
    // change to one of those values has to be made here too.
    static constexpr const char* DeviceQuery = "os=Android+OS+14+%2f+API-34&app_ver=1.2.0&model=Pixel+8";
};

TEST_F(WebUrlConfigurationTest, TryGetGivesTheFirstItemOfThePageKind) {
    // Contact stands twice, with another page between, so the lookup has to stop at the earlier
    // entry rather than the latest one.
    const WebUrlConfiguration configuration({{WebUrlPage::Contact, "https://example.com/first"},
                                             {WebUrlPage::TermsOfService, "https://example.com/terms"},
                                             {WebUrlPage::Contact, "https://example.com/second"}});
    std::string url = "left over";
    EXPECT_TRUE(configuration.TryGet(WebUrlPage::Contact, url));
    EXPECT_EQ(url, "https://example.com/first");
    // A miss empties the output text, so a caller that reuses the variable does not go on with the
    // address found before.
    EXPECT_FALSE(configuration.TryGet(WebUrlPage::Refund, url));
    EXPECT_EQ(url, "");
}

TEST_F(WebUrlConfigurationTest, UserAndDeviceDetailsBecomeQueryValues) {
    // An empty mid or userId drops its key as well. An empty name on an address without a query
    // leaves its place blank, which gives "?&mid=M1"; on an address with a query of its own
    // nothing is left blank, as in "?lang=ja&mid=M".
    struct Case {
        const char* label;
        const char* address;
        const char* mid;
        const char* userId;
        const char* name;
        std::string expected;
    };
    // Held as a std::string because the table joins literals to it with +, which two character
    // pointers do not allow.
    const std::string device = DeviceQuery;
    // The address is also normalised: a bare host gets the path "/", port 443 vanishes under https
    // while 8080 stays, and the scheme turns to lower case. The query is put in front of a
    // fragment, so "c#form" becomes "c?name=N&...#form"; behind the # it would count as part of
    // the fragment.
    const Case cases[] = {
        {"all three", "https://example.com/contact", "M1", "P2", "Nana", "https://example.com/contact?name=Nana&mid=M1&pid=P2&" + device},
        {"no name", "https://example.com/contact", "M1", "P2", "", "https://example.com/contact?&mid=M1&pid=P2&" + device},
        {"only the device", "https://example.com/contact", "", "", "", "https://example.com/contact?&" + device},
        {"only a name", "https://example.com/contact", "", "", "Nana", "https://example.com/contact?name=Nana&" + device},
        {"blank and Japanese", "https://example.com/contact", "", "", "a b\xE3\x81\x82",
         "https://example.com/contact?name=a+b%e3%81%82&" + device},
        {"values are encoded", "https://example.com/contact", "m&1", "p=2", "", "https://example.com/contact?&mid=m%261&pid=p%3d2&" + device},
        {"bare host gets a path", "https://example.com", "", "", "N", "https://example.com/?name=N&" + device},
        {"default port dropped", "https://example.com:443/c", "", "", "N", "https://example.com/c?name=N&" + device},
        {"other port kept", "http://127.0.0.1:8080/c", "", "", "N", "http://127.0.0.1:8080/c?name=N&" + device},
        {"fragment stays last", "https://example.com/c#form", "", "", "N", "https://example.com/c?name=N&" + device + "#form"},
        {"own query kept whole", "https://example.com/c?lang=ja", "", "", "N", "https://example.com/c?lang=ja&name=N&" + device},
        {"own query without name", "https://example.com/c?lang=ja", "M", "", "", "https://example.com/c?lang=ja&mid=M&" + device},
        {"scheme case", "HTTPS://example.com/c", "", "", "N", "https://example.com/c?name=N&" + device},
    };
    for (const auto& c : cases) {
        const WebUrlConfiguration configuration({{WebUrlPage::Contact, c.address}});
        EXPECT_EQ(configuration.GetUrlWithUserInfo(WebUrlPage::Contact, c.mid, c.userId, c.name), c.expected) << c.label;
    }
}

TEST_F(WebUrlConfigurationTest, PagesWithoutAUsableAddressGiveTheEmptyText) {
    // The last four kinds of trouble after the empty entry and the script scheme are a file
    // scheme, a missing scheme, a blank inside the host and a port with no host in front of it.
    const WebUrlConfiguration configuration({{WebUrlPage::Contact, ""},
                                             {WebUrlPage::HowToPlay, "javascript:alert(1)"},
                                             {WebUrlPage::License, "file:///etc/passwd"},
                                             {WebUrlPage::Guideline, "example.com/guide"},
                                             {WebUrlPage::Refund, "https://exa mple.com/"},
                                             {WebUrlPage::OfficialX, "https://:80/"}});
    LogCapture log;
    EXPECT_EQ(configuration.GetUrlWithUserInfo(WebUrlPage::Contact, "M", "P", "N"), "");
    EXPECT_EQ(configuration.GetUrlWithUserInfo(WebUrlPage::PrivacyPolicy, "M", "P", "N"), "");
    // Contact has an empty address and PrivacyPolicy has no entry. Both count as a page that is
    // not set, which is no error.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    for (WebUrlPage page : {WebUrlPage::HowToPlay, WebUrlPage::License, WebUrlPage::Guideline, WebUrlPage::Refund,
                            WebUrlPage::OfficialX}) {
        // Starting each page from an empty log ties the error to this one call, and the message
        // has to carry the page's own name.
        log.Clear();
        EXPECT_EQ(configuration.GetUrlWithUserInfo(page, "M", "P", "N"), "") << Engine::Enums::ToString(page);
        EXPECT_TRUE(log.Contains(LogType::Error, Engine::Enums::ToString(page))) << Engine::Enums::ToString(page);
    }
}

TEST_F(WebUrlConfigurationTest, FormEncodingOfUtf8Bytes) {
    EXPECT_EQ(WebUrlConfiguration::UrlEncode("AZaz09!()*-._"), "AZaz09!()*-._");
    // A blank turns into +, so a real plus sign must be escaped, or the two could not be told
    // apart when decoded.
    EXPECT_EQ(WebUrlConfiguration::UrlEncode("a b+c"), "a+b%2bc");
    EXPECT_EQ(WebUrlConfiguration::UrlEncode("~'/?#&=%"), "%7e%27%2f%3f%23%26%3d%25");
    // Encoding goes byte by byte: two characters of three UTF-8 bytes each give six escapes, with
    // lower-case hex digits.
    EXPECT_EQ(WebUrlConfiguration::UrlEncode("\xE6\x97\xA5\xE6\x9C\xAC"), "%e6%97%a5%e6%9c%ac");
    EXPECT_EQ(WebUrlConfiguration::UrlEncode(""), "");
}

TEST_F(WebUrlConfigurationTest, ReadsItemsFromJson) {
    LogCapture log;
    // This reader takes a page kind by name or by number, and 3 reads as TermsOfService. A bad
    // item costs only itself, and the items around it still load.
    const auto configuration = WebUrlConfiguration::FromJson(R"({"items": [
        {"pageType": "Contact", "url": "https://example.com/contact"},
        {"pageType": 3, "url": "https://example.com/terms"},
        {"pageType": "NoSuchPage", "url": "https://example.com/unknown"},
        "not an item"]})");
    std::string url;
    EXPECT_TRUE(configuration.TryGet(WebUrlPage::Contact, url));
    EXPECT_EQ(url, "https://example.com/contact");
    EXPECT_TRUE(configuration.TryGet(WebUrlPage::TermsOfService, url));
    EXPECT_EQ(url, "https://example.com/terms");
    // An item of an unknown kind is left out.
    EXPECT_FALSE(configuration.TryGet(WebUrlPage::Unknown, url));
    // One warning for the unknown page name and one for the bare string.
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(WebUrlConfigurationTest, TheStrictReaderTakesAWholeRecordOrSaysWhatIsWrong) {
    std::string why;
    // The second item gives its keys in the other order, which makes no difference.
    const auto read = WebUrlConfiguration::FromJsonStrict(
        R"({"items": [{"pageType": "Contact", "url": "https://example.com/contact"},
                      {"url": "https://example.com/x", "pageType": "OfficialX"}]})",
        why);
    ASSERT_TRUE(read.has_value()) << why;
    std::string url;
    EXPECT_TRUE(read->TryGet(WebUrlPage::OfficialX, url));
    EXPECT_EQ(url, "https://example.com/x");

    struct Case {
        const char* json;
        const char* why;
    };
    // Broken JSON and a wrong outer shape share one message, while faults in an item name its
    // index counted from zero. The number 3, which FromJson takes, is refused here, and so is the
    // name "Unknown".
    const Case cases[] = {
        {"[1, 2]", "is no JSON record {\"items\": [...]}"},
        {"{\"items\": ", "is no JSON record {\"items\": [...]}"},
        {R"({"items": {}})", "is no JSON record {\"items\": [...]}"},
        {R"({"items": [], "extra": 1})", "has an unknown key 'extra'"},
        {R"({"items": ["not an item"]})", "items[0] needs the texts \"pageType\" and \"url\""},
        {R"({"items": [{"pageType": 3, "url": "https://example.com/"}]})",
         "items[0] needs the texts \"pageType\" and \"url\""},
        {R"({"items": [{"pageType": "Contact"}]})", "items[0] needs the texts \"pageType\" and \"url\""},
        {R"({"items": [{"pageType": "Contact", "url": "https://example.com/"},
                       {"pageType": "Nowhere", "url": "https://example.com/"}]})",
         "items[1] names no page kind: 'Nowhere'"},
        {R"({"items": [{"pageType": "Unknown", "url": "https://example.com/"}]})",
         "items[0] names no page kind: 'Unknown'"},
        {R"({"items": [{"pageType": "Contact", "url": "https://example.com/", "title": "x"}]})",
         "items[0] has an unknown key 'title'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The first three cases expect the same text, so without clearing, a failure that gave no
        // reason could pass on the words of the case before.
        why.clear();
        EXPECT_FALSE(WebUrlConfiguration::FromJsonStrict(c.json, why).has_value());
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(WebUrlConfigurationTest, TheBuiltInRecordLoads) {
    const auto configuration = WebUrlConfiguration::Load();
    ASSERT_NE(configuration, nullptr);
    std::string url;
    // The built-in record yields no Contact address; giving it one means changing this expectation
    // too.
    EXPECT_FALSE(configuration->TryGet(WebUrlPage::Contact, url));
}

}  // namespace
}  // namespace Tamsine
