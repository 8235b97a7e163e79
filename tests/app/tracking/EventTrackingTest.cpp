/*
 * Checks how user events travel from UserEventTracker through an attribution tracker and an
 * analytics tracker to the platform clients, by reading back the records those clients write to
 * files. A table of events with expected names and token flags drives the mapping checks; the
 * other tests track a few events, advance a test clock and compare records. The analytics side
 * waits for a PushAnalyticsCore that needs frames to start, the attribution side does not, so the
 * order of Initialize, tracking and advancing decides what arrives. The tracker's state is static
 * and is reset around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config/AttributionConfiguration.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/AnalyticsTracker.h"
#include "app/tracking/AttributionTracker.h"
#include "app/tracking/UserEventTracker.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/AttributionClient.h"
#include "engine/platform/ClientPackage.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::Platform::AnalyticsClient;
using Engine::Platform::AttributionClient;
using Engine::Platform::ClientPackage;
using Engine::Platform::DependencyStatus;
using nlohmann::json;

// One expected mapping. The flag is false in a single row, ViewSwipe, so the 70 rows stand for 69
// attribution tokens; a new member of UserEvent needs a row here, and the token count checked
// below moves with it if its flag is true.
struct EventRow {
    UserEvent event;
    const char* analyticsName;
    bool hasAttributionToken;
};

// Every member but Unknown, with its analytics name and whether the attribution account has a
// token for it.
const EventRow EventTable[] = {
        {UserEvent::NewTitle, "new_title", true},
        {UserEvent::NewBtnStart, "new_btn_start", true},
        {UserEvent::NewBtnKiyaku, "new_btn_kiyaku", true},
        {UserEvent::NewBtnPolicy, "new_btn_policy", true},
        {UserEvent::NewBtnFinish, "new_btn_finish", true},
        {UserEvent::PostBtnCreate1st, "post_btn_create1st", true},
        {UserEvent::PostBtnCreate, "post_btn_create", true},
        {UserEvent::PostBtnAvatar, "post_btn_avatar", true},
        {UserEvent::PostBtnScene, "post_btn_scene", true},
        {UserEvent::PostBtnChoice, "post_btn_choice", true},
        {UserEvent::PostBtnHistory, "post_btn_history", true},
        {UserEvent::PostDecoTutorial1, "post_deco_tutorial1", true},
        {UserEvent::PostDecoTutorial2, "post_deco_tutorial2", true},
        {UserEvent::PostDecoTutorial3, "post_deco_tutorial3", true},
        {UserEvent::PostDecoTutorial4, "post_deco_tutorial4", true},
        {UserEvent::PostDecoTutorial5, "post_deco_tutorial5", true},
        {UserEvent::PostDecoTutorial6, "post_deco_tutorial6", true},
        {UserEvent::PostFinish1st, "post_finish1st", true},
        {UserEvent::PostFinish, "post_finish", true},
        {UserEvent::SwitchBtnCreate, "switch_btn_create", true},
        {UserEvent::SwitchBtnAvatar, "switch_btn_avatar", true},
        {UserEvent::SwitchBtnChoice, "switch_btn_choice", true},
        {UserEvent::SwitchBtnHistory, "switch_btn_history", true},
        {UserEvent::SwitchFinish1st, "switch_finish1st", true},
        {UserEvent::SwitchFinish, "switch_finish", true},
        {UserEvent::PairBtnCreate, "pair_btn_create", true},
        {UserEvent::PairBtnAvatar, "pair_btn_avatar", true},
        {UserEvent::PairBtnChoice, "pair_btn_choice", true},
        {UserEvent::PairBtnHistory, "pair_btn_history", true},
        {UserEvent::PairFinish1st, "pair_finish1st", true},
        {UserEvent::PairFinish, "pair_finish", true},
        {UserEvent::ShopList1st, "shop_list1st", true},
        {UserEvent::ShopList, "shop_list", true},
        {UserEvent::ShopGacha011st, "shop_gacha011st", true},
        {UserEvent::ShopGacha01, "shop_gacha01", true},
        {UserEvent::ShopGacha101st, "shop_gacha101st", true},
        {UserEvent::ShopGacha10, "shop_gacha10", true},
        {UserEvent::ViewTutorialChange, "view_tutorial_change", true},
        {UserEvent::ViewTutorialProfile, "view_tutorial_profile", true},
        {UserEvent::ViewLike1st, "view_like1st", true},
        {UserEvent::ViewLike5th, "view_like5th", true},
        {UserEvent::ChallengeLike011st, "challenge_like011st", true},
        {UserEvent::ChallengeWelcome01, "challenge_welcome01", true},
        {UserEvent::ChallengeWelcome02, "challenge_welcome02", true},
        {UserEvent::ChallengeWelcome03, "challenge_welcome03", true},
        {UserEvent::ChallengeWelcome04, "challenge_welcome04", true},
        {UserEvent::ChallengeWelcome05, "challenge_welcome05", true},
        {UserEvent::ChallengeWelcome06, "challenge_welcome06", true},
        {UserEvent::ChallengeWelcome07, "challenge_welcome07", true},
        {UserEvent::ProfileName1st, "profile_name1st", true},
        {UserEvent::ProfileName, "profile_name", true},
        {UserEvent::ProfileIcon1st, "profile_icon1st", true},
        {UserEvent::ProfileIcon, "profile_icon", true},
        {UserEvent::ProfileText1st, "profile_text1st", true},
        {UserEvent::ProfileText, "profile_text", true},
        {UserEvent::ViewImgSave, "view_img_save", true},
        {UserEvent::ViewImgShare, "view_img_share", true},
        {UserEvent::ViewMovSave, "view_mov_save", true},
        {UserEvent::ViewMovShare, "view_mov_share", true},
        {UserEvent::ShopTicket1st, "shop_ticket1st", true},
        {UserEvent::ViewTutorialNotification, "view_tutorial_notification", true},
        {UserEvent::ViewNotification1st, "view_notification1st", true},
        {UserEvent::StartList, "start_list", true},
        {UserEvent::StartReset, "start_reset", true},
        {UserEvent::StartTheme, "start_theme", true},
        {UserEvent::StartPostDeco, "start_post_deco", true},
        {UserEvent::StartPostFinish, "start_post_finish", true},
        {UserEvent::ViewSwipe, "view_swipe", false},
        {UserEvent::ViewSwipe50, "view_swipe50", true},
        {UserEvent::ViewSwipe100, "view_swipe100", true},
};

// Gives each test a reset tracker, its own clock and a list of the errors no caller observed. A
// test normally tracks, advances the clock so that waiting analytics work can run, and then
// compares what the record helpers return.
class TrackingTest : public testing::Test {
protected:
    void SetUp() override {
        // Anything left by an earlier test in the same process would turn this test's Initialize
        // into an ignored second one.
        UserEventTracker::ResetForTesting();
        // The handler holds this and writes into a member, so it has to be gone before the fixture
        // is destroyed; TearDown sees to that.
        Engine::Tasks::SetUnobservedExceptionHandler([this](std::exception_ptr error) { unobserved.push_back(error); });
    }
    void TearDown() override {
        UserEventTracker::ResetForTesting();
        Engine::Tasks::ResetUnobservedExceptionHandler();
    }

    // A core whose start-up has ended with the given answer.
    std::shared_ptr<PushAnalyticsCore> StartedCore(DependencyStatus status = DependencyStatus::Available) {
        // The answer is set before Initialize, since the start-up is what asks for it.
        ClientPackage::SetDependencyAnswer(ClientPackage::DependencyAnswer{status, false});
        auto core = std::make_shared<PushAnalyticsCore>("", false, false);
        core->Initialize();
        // Two frames let the start-up end, so events tracked on the returned core no longer queue
        // behind it.
        clock.AdvanceFrames(2);
        return core;
    }

    // Returns the records in file whose "call" equals the given name, in the order they were
    // written. It first pumps the clock until both clients are idle, so it can itself move time
    // on. A file that does not exist yields an empty list, because the stream fails to open and
    // the loop never runs.
    std::vector<json> Records(const std::filesystem::path& file, const char* call) {
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns one. After a timeout the records written so far are
        // still compared.
        EXPECT_TRUE(clock.PumpUntil([] { return AnalyticsClient::IsIdle() && AttributionClient::IsIdle(); }));
        std::vector<json> records;
        std::ifstream in(file);
        // Each line is one complete JSON object; a blank or half-written line would make
        // json::parse throw, which is why the clients must be idle first.
        for (std::string line; std::getline(in, line);) {
            auto record = json::parse(line);
            if (record["call"] == call) records.push_back(std::move(record));
        }
        return records;
    }
    std::vector<json> AttributionEvents() { return Records(AttributionClient::RecordFile(), "trackEvent"); }
    std::vector<json> AttributionStarts() { return Records(AttributionClient::RecordFile(), "start"); }
    std::vector<json> AnalyticsEvents() { return Records(AnalyticsClient::RecordFile(), "logEvent"); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    // Errors of operations nobody awaited, in order of arrival. Tests that expect a quiet drop
    // check that it stays empty.
    std::vector<std::exception_ptr> unobserved;
};

TEST_F(TrackingTest, EveryMemberHasItsAnalyticsName) {
    // The extra one is Unknown: 70 rows and 71 members. A member added without a row fails here
    // instead of going untested.
    ASSERT_EQ(std::size(EventTable) + 1, Engine::Enums::Members<UserEvent>().size());
    for (const auto& row : EventTable) EXPECT_EQ(AnalyticsTracker::EventName(row.event), row.analyticsName);
}

// Holds the token table against EventTable in both directions: each row's flag must agree with the
// presence of a token, and the size checks catch tokens for events that have no row.
TEST_F(TrackingTest, TheAttributionAccountHasATokenForEverySentEvent) {
    const auto& tokens = AttributionTracker::AttributionEventTokens();
    EXPECT_EQ(tokens.size(), 69u);
    std::set<std::string> distinct;
    for (const auto& row : EventTable) {
        const auto token = tokens.find(row.event);
        EXPECT_EQ(token != tokens.end(), row.hasAttributionToken) << AnalyticsTracker::EventName(row.event);
        // ViewSwipe ends here, as its absence was already compared with the flag.
        if (token == tokens.end()) continue;
        EXPECT_EQ(token->second.size(), 6u);
        EXPECT_EQ(token->second.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
        distinct.insert(token->second);
    }
    // Equal sizes mean that no two events share a token and that the table holds nothing beyond
    // the rows visited: 69 distinct strings for 69 entries.
    EXPECT_EQ(distinct.size(), tokens.size());
    EXPECT_FALSE(tokens.contains(UserEvent::Unknown));
    const auto& app = AttributionTracker::AttributionAppToken();
    EXPECT_EQ(app.size(), 12u);
    EXPECT_EQ(app.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
}

// A bad entry is left out with a warning and does not spoil the rest. Of the seven event entries
// just NewTitle survives, having a known event and six lower-case letters or digits.
TEST_F(TrackingTest, TheConfigurationLeavesOutTokensOfTheWrongShape) {
    Engine::Testing::LogCapture log;
    const auto configuration = AttributionConfiguration::FromJson(R"({
        "appToken": "TOO-SHORT",
        "eventTokens": {"NewTitle": "abc123", "NewBtnStart": "ABC123", "NewBtnKiyaku": "abc12",
                        "Unknown": "aaaaaa", "ViewSwipe": "bbbbbb", "NoSuchEvent": "cccccc", "PostFinish": 5}})");
    EXPECT_TRUE(configuration.AppToken().empty());
    ASSERT_EQ(configuration.EventTokens().size(), 1u);
    EXPECT_EQ(configuration.EventTokens().at(UserEvent::NewTitle), "abc123");
    // One warning for the app token and six for events: upper case, five characters, Unknown,
    // ViewSwipe despite a well-formed token, a name that is no event, and a number instead of a
    // string.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 7u);
    // A root that is not an object gives an empty configuration rather than an exception.
    EXPECT_TRUE(AttributionConfiguration::FromJson("[]").EventTokens().empty());
}

// Beta is the mixed case: it reports to the production environment like Production but logs at
// info like the sandbox builds.
TEST_F(TrackingTest, TheBuildKeyChoosesEnvironmentAndLogLevel) {
    struct Case {
        ClientBuildKey build;
        const char* environment;
        const char* logLevel;
    };
    const Case cases[] = {
        {ClientBuildKey::Production, "production", "suppress"}, {ClientBuildKey::Beta, "production", "info"},
        {ClientBuildKey::Develop, "sandbox", "info"},          {ClientBuildKey::Daily, "sandbox", "info"},
        {ClientBuildKey::Purchase, "sandbox", "info"},
    };
    for (const auto& c : cases) {
        // Each construction starts the client anew and writes one start record, so the records
        // line up with cases by index.
        const AttributionTracker tracker(c.build);
        EXPECT_TRUE(tracker.initialized());
    }
    const auto starts = AttributionStarts();
    // ASSERT, because the loop below uses the index of a start record to read cases.
    ASSERT_EQ(starts.size(), std::size(cases));
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i]["environment"], cases[i].environment) << i;
        EXPECT_EQ(starts[i]["logLevel"], cases[i].logLevel) << i;
        EXPECT_EQ(starts[i]["adServices"], true);
        EXPECT_EQ(starts[i]["appToken"], AttributionTracker::AttributionAppToken());
    }
}

// The same event is tracked with no value and no user, with a user, and with both. The attribution
// side sends the user id as the parameter "mid" and the value as "value"; an empty value adds no
// parameter.
TEST_F(TrackingTest, ValueAndMidBecomeParameters) {
    UserEventTracker::Initialize(ClientBuildKey::Develop, StartedCore());
    const std::string token = AttributionTracker::AttributionEventTokens().at(UserEvent::PostFinish);
    UserEventTracker::TrackEvent(UserEvent::PostFinish, "");
    // The id applies to events tracked from here on, so the first event stays without "mid".
    UserEventTracker::SetUserId("m42");
    UserEventTracker::TrackEvent(UserEvent::PostFinish, "");
    UserEventTracker::TrackEvent(UserEvent::PostFinish, "v1");
    clock.AdvanceFrames(2);

    const auto attribution = AttributionEvents();
    ASSERT_EQ(attribution.size(), 3u);
    for (const auto& event : attribution) EXPECT_EQ(event["eventToken"], token);
    EXPECT_EQ(attribution[0]["callbackParameters"], json::object());
    EXPECT_EQ(attribution[1]["callbackParameters"], json::parse(R"({"mid":"m42"})"));
    EXPECT_EQ(attribution[2]["callbackParameters"], json::parse(R"({"mid":"m42","value":"v1"})"));

    const auto analytics = AnalyticsEvents();
    ASSERT_EQ(analytics.size(), 3u);
    for (const auto& event : analytics) EXPECT_EQ(event["event"], "post_finish");
    EXPECT_EQ(analytics[0]["parameters"], json::array());
    EXPECT_EQ(analytics[1]["parameters"], json::array());
    // Analytics keeps the user id beside the event, so the parameters of this one are still empty.
    EXPECT_EQ(analytics[1]["userId"], "m42");
    // On the analytics side the single parameter is named after the event itself, not "value".
    EXPECT_EQ(analytics[2]["parameters"], json::parse(R"([{"name":"post_finish","value":"v1"}])"));
}

TEST_F(TrackingTest, UnknownIsNeverSentAndViewSwipeOnlyToAnalytics) {
    // These three calls come before Initialize and are dropped, not queued: neither the event nor
    // the user id turns up once the trackers exist.
    UserEventTracker::TrackEvent(UserEvent::NewTitle, "before Initialize");
    UserEventTracker::SetUserId("m");
    UserEventTracker::SetPushToken("p");
    UserEventTracker::Initialize(ClientBuildKey::Develop, StartedCore());
    UserEventTracker::TrackEvent(UserEvent::Unknown, "");
    UserEventTracker::TrackEvent(UserEvent::ViewSwipe, "");
    // The analytics tracker itself drops Unknown too.
    UserEventTracker::analyticsTracker()->TrackEvent(UserEvent::Unknown, "x");
    clock.AdvanceFrames(2);

    EXPECT_TRUE(AttributionEvents().empty());
    const auto analytics = AnalyticsEvents();
    // Of the events tracked here ViewSwipe alone is recorded; having no attribution token, it
    // leaves the attribution list empty.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["event"], "view_swipe");
    EXPECT_TRUE(Records(AnalyticsClient::RecordFile(), "setUserId").empty());
}

// Analytics events tracked before the core is up wait for it, then are sent in order or dropped
// according to how the start-up ended. The attribution side sends at once in both cases.
TEST_F(TrackingTest, EventsWaitForTheCoreAndFollowItsEnd) {
    // Usable: logged in the order they were tracked once the core is.
    {
        auto core = std::make_shared<PushAnalyticsCore>("", false, false);
        UserEventTracker::Initialize(ClientBuildKey::Develop, core);
        UserEventTracker::TrackEvent(UserEvent::ShopList, "");
        UserEventTracker::SetUserId("m1");
        UserEventTracker::TrackEvent(UserEvent::ShopGacha011st, "");
        // Frames alone release nothing, since the core has not been initialized yet.
        clock.AdvanceFrames(5);
        // The attribution side does not wait.
        EXPECT_EQ(AttributionEvents().size(), 2u);
        EXPECT_TRUE(AnalyticsEvents().empty());
        core->Initialize();
        clock.AdvanceFrames(3);
        const auto analytics = AnalyticsEvents();
        ASSERT_EQ(analytics.size(), 2u);
        EXPECT_EQ(analytics[0]["event"], "shop_list");
        EXPECT_EQ(analytics[1]["event"], "shop_gacha011st");
        // The user id set between the two events keeps its place in the queue and is in force for
        // the second.
        EXPECT_EQ(analytics[1]["userId"], "m1");
    }
    // Unusable: dropped.
    UserEventTracker::ResetForTesting();
    auto core = std::make_shared<PushAnalyticsCore>("", false, false);
    UserEventTracker::Initialize(ClientBuildKey::Develop, core);
    UserEventTracker::TrackEvent(UserEvent::ShopList, "");
    ClientPackage::SetDependencyAnswer(ClientPackage::DependencyAnswer{DependencyStatus::UnavailableOther, false});
    core->Initialize();
    clock.AdvanceFrames(3);
    // The record files keep growing across both halves: analytics stays at the earlier 2, so the
    // event was dropped, while attribution goes from 2 to 3.
    EXPECT_EQ(AnalyticsEvents().size(), 2u);
    EXPECT_EQ(AttributionEvents().size(), 3u);
    // Dropping events for an unusable core is a normal end, not an error.
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TrackingTest, ASecondInitializeChangesNothing) {
    auto core = StartedCore();
    UserEventTracker::Initialize(ClientBuildKey::Production, core);
    auto* attribution = UserEventTracker::attributionTracker();
    auto* analytics = UserEventTracker::analyticsTracker();
    // The second call differs in both arguments, so taking over either would show below: Develop
    // would record "sandbox", and the unavailable core would drop the analytics event.
    UserEventTracker::Initialize(ClientBuildKey::Develop, StartedCore(DependencyStatus::UnavailableOther));
    EXPECT_EQ(UserEventTracker::attributionTracker(), attribution);
    EXPECT_EQ(UserEventTracker::analyticsTracker(), analytics);

    UserEventTracker::TrackEvent(UserEvent::NewTitle, "");
    clock.AdvanceFrames(2);
    ASSERT_EQ(AttributionStarts().size(), 1u);
    const auto events = AttributionEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["environment"], "production");
    // Still the first, usable core.
    EXPECT_EQ(AnalyticsEvents().size(), 1u);
}

// An empty app token leaves the attribution tracker uninitialized; its methods then return without
// starting the client, and analytics works on its own.
TEST_F(TrackingTest, WithoutAnAppTokenOnlyAnalyticsWorks) {
    AttributionTracker silent(ClientBuildKey::Develop, "");
    EXPECT_FALSE(silent.initialized());
    silent.SetUserId("m");
    silent.TrackEvent(UserEvent::NewTitle, "v");
    silent.SetPushToken("p");
    EXPECT_FALSE(AttributionClient::IsStarted());
    EXPECT_TRUE(Records(AttributionClient::RecordFile(), "start").empty());

    AnalyticsTracker analytics(StartedCore());
    analytics.TrackEvent(UserEvent::NewTitle, "");
    clock.Advance();
    EXPECT_EQ(AnalyticsEvents().size(), 1u);
}

TEST_F(TrackingTest, ThePushTokenGoesOnlyToAStartedAttributionClient) {
    UserEventTracker::Initialize(ClientBuildKey::Develop, StartedCore());
    UserEventTracker::SetPushToken("push-1");
    // No frame is advanced first, as Records pumps the clock until the clients are idle.
    const auto tokens = Records(AttributionClient::RecordFile(), "setPushToken");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0]["pushToken"], "push-1");
}

// Covers the overloads that take a free name, with one parameter, a list or none. Parameters keep
// the order they were given in.
TEST_F(TrackingTest, NamedEventsAndAnalyticsErrors) {
    AnalyticsTracker analytics(StartedCore());
    analytics.TrackEvent("custom", "kind", "a");
    analytics.TrackEvent("listed", {{"x", "1"}, {"y", "2"}});
    analytics.TrackEvent("bare", {});
    // The client refuses the name; the error ends that operation only.
    analytics.TrackEvent("not a name", "p", "v");
    analytics.TrackEvent("after", {});
    clock.AdvanceFrames(2);

    const auto events = AnalyticsEvents();
    // Five events were tracked and the refused one leaves no record, so "after" is at index 3.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["parameters"], json::parse(R"([{"name":"kind","value":"a"}])"));
    EXPECT_EQ(events[1]["parameters"], json::parse(R"([{"name":"x","value":"1"},{"name":"y","value":"2"}])"));
    EXPECT_EQ(events[2]["parameters"], json::array());
    EXPECT_EQ(events[3]["event"], "after");
    // The refusal does not reach the caller of TrackEvent; it surfaces through the
    // unobserved-exception handler set in SetUp.
    ASSERT_EQ(unobserved.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(unobserved[0]), Engine::ArgumentException);
    EXPECT_THROW(AnalyticsTracker(nullptr), Engine::ArgumentNullException);
}

// The request is complete on return, without a frame passing or Initialize having run. A cancelled
// token changes nothing: the answer is NotDetermined, not a cancellation.
TEST_F(TrackingTest, AppTrackingRequestAnswersAtOnce) {
    Engine::CancellationTokenSource source;
    source.Cancel();
    for (auto token : {Engine::CancellationToken(), source.Token()}) {
        auto request = UserEventTracker::AppTrackingRequest(token);
        ASSERT_TRUE(request.IsCompletedSuccessfully());
        EXPECT_EQ(request.Result(), AuthorizationTrackingStatus::NotDetermined);
    }
}

}  // namespace
}  // namespace Tamsine
