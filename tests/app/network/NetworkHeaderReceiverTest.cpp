/*
 * Runs one table of header and trailer blocks through the header receiver in two ways: fed to it
 * directly, and sent by a local server as the answer to a call in a network session. In the direct
 * run a ReceiverRecord subscribes before the block arrives, because the streams replay nothing,
 * and its lists are compared with the case. The session run also checks which cookies the
 * following call carries. A separate test covers what disposal ends and what a late subscriber
 * sees.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "app/network/NetworkHeaderReceiver.h"
#include "engine/rx/Disposable.h"

namespace NetworkHeaderReceiverTesting {

using Brivel::Net::Metadata;
using Values = std::vector<std::string>;

struct ReceiverCase {
    const char* name;
    Metadata header;
    Metadata trailer;
    // The one cookie list published, or nothing published.
    std::optional<Values> cookies;
    // Expected in trailer order. Repeated keys are published one by one, c1 then c2, while an
    // empty value is expected to publish nothing.
    Values checksums;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case prints its name
// and not its raw bytes.
void PrintTo(const ReceiverCase& c, std::ostream* os) { *os << c.name; }

// An empty cookie list and nullopt are different results: a header that has keys but no
// set-cookie, as in OtherKeysOnly, publishes one empty list, while an empty header publishes no
// list at all.
const ReceiverCase receiverCases[] = {
    {"TwoCookiesInOrder", {{"set-cookie", "a=1"}, {"set-cookie", "b=2"}}, {}, Values{"a=1", "b=2"}, {}},
    {"OtherKeysOnly", {{"x-request-id", "7"}, {"set-cookie-2", "c=3"}}, {}, Values{}, {}},
    {"NoMetadata", {}, {}, std::nullopt, {}},
    {"EmptyChecksum", {}, {{"master-checksum", ""}}, std::nullopt, {}},
    {"RepeatedChecksums", {}, {{"master-checksum", "c1"}, {"x-other", "z"}, {"master-checksum", "c2"}}, std::nullopt,
     Values{"c1", "c2"}},
    {"EmptyHeaderWithChecksum", {}, {{"master-checksum", "c9"}}, std::nullopt, Values{"c9"}},
    {"BothBlocks", {{"set-cookie", "d=4"}}, {{"master-checksum", "c5"}}, Values{"d=4"}, Values{"c5"}},
};

// The callbacks capture this, so a record must stay where it was built. The subscriptions are
// declared last and are therefore destroyed before the lists they write to.
struct ReceiverRecord {
    explicit ReceiverRecord(Tamsine::NetworkHeaderReceiver& receiver) {
        watching.Add(receiver.SetCookieObservable().Subscribe([this](const Values& values) { cookies.push_back(values); }));
        watching.Add(receiver.UpdateMasterChecksumObservable().Subscribe(
            [this](const std::string& checksum) { checksums.push_back(checksum); }));
    }
    std::vector<Values> cookies;
    Values checksums;
    Engine::CompositeDisposable watching;
};

class NetworkHeaderReceiverTest : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(NetworkHeaderReceiverTest, PublishesTheCookiesOfAHeaderBlockAndEveryChecksum) {
    Tamsine::NetworkHeaderReceiver receiver;
    ReceiverRecord record(receiver);
    receiver.ReceiveGrpcMetadata({GetParam().header, GetParam().trailer});
    // Comparing with a vector of one list also checks that a block publishes its cookies together
    // and once, not once per cookie.
    if (GetParam().cookies)
        EXPECT_EQ(record.cookies, std::vector<Values>{*GetParam().cookies});
    else
        EXPECT_TRUE(record.cookies.empty());
    EXPECT_EQ(record.checksums, GetParam().checksums);
}

INSTANTIATE_TEST_SUITE_P(Blocks, NetworkHeaderReceiverTest, ::testing::ValuesIn(receiverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkHeaderReceiverLifeTest, DisposeEndsTheChecksumStreamOnly) {
    Tamsine::NetworkHeaderReceiver receiver;
    bool checksumsEnded = false, cookiesEnded = false;
    Engine::CompositeDisposable watching;
    watching.Add(receiver.UpdateMasterChecksumObservable().Subscribe([](const std::string&) {}, [&] { checksumsEnded = true; }));
    watching.Add(receiver.SetCookieObservable().Subscribe([](const Values&) {}, [&] { cookiesEnded = true; }));
    // Nothing is replayed to a late subscriber.
    receiver.ReceiveGrpcMetadata({{{"set-cookie", "early=1"}}, {{"master-checksum", "early"}}});
    ReceiverRecord late(receiver);
    EXPECT_TRUE(late.cookies.empty());
    receiver.Dispose();
    EXPECT_TRUE(checksumsEnded);
    EXPECT_FALSE(cookiesEnded);
}

// The same blocks as a server's answer, through a session: the call after it carries the cookies
// the block left, starting from a cookie set before.
class ReceiverThroughSessionTest : public NetworkTesting::NetworkSessionTest,
                                   public ::testing::WithParamInterface<ReceiverCase> {};

TEST_P(ReceiverThroughSessionTest, TheNextCallCarriesTheCookiesTheAnswerLeft) {
    auto& network = MakeHandler();
    // Subscribed before the session exists, so a checksum from any of the three calls would be
    // recorded. The first answer has an empty trailer and adds none.
    ReceiverRecord record(network.HeaderReceiverEntity);
    network.CreateSession(Record(0));
    const auto core = network.GetClientEntity();
    script().AddToNextAnswer(NetworkTesting::echoPath, {{"set-cookie", "before=0"}}, {});
    ASSERT_FALSE(Await(Echo(*core, "first")).HasError());

    script().AddToNextAnswer(NetworkTesting::echoPath, GetParam().header, GetParam().trailer);
    ASSERT_FALSE(Await(Echo(*core, "answered")).HasError());
    ASSERT_FALSE(Await(Echo(*core, "next")).HasError());

    EXPECT_EQ(CookiesSentWith("answered"), Values{"before=0"});
    // A published list replaces the stored cookies as a whole: after TwoCookiesInOrder the call
    // carries a=1 and b=2 without before=0, and after OtherKeysOnly it carries none. Where nothing
    // was published, as in NoMetadata, before=0 stays.
    EXPECT_EQ(CookiesSentWith("next"), GetParam().cookies.value_or(Values{"before=0"}));
    EXPECT_EQ(record.checksums, GetParam().checksums);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReceiverThroughSessionTest, ::testing::ValuesIn(receiverCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace NetworkHeaderReceiverTesting
