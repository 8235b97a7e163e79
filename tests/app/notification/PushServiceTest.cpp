/*
 * Drives PushService through start-up, permission requests, token delivery, incoming messages and
 * disposal, and reads the effects from the PushMessaging, Permission and NotificationSettings
 * singletons. Those singletons outlive a test, so the fixture resets them before and after it, and
 * several table-driven tests repeat that cycle by hand between rows. A test first describes the
 * phone with SetPhone and then calls Build, which creates the core and the service and subscribes
 * to the token stream. That order matters, because the service reads the SDK level and may attach
 * its handlers while it is being constructed. Asynchronous calls move on as the test advances the
 * clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/notification/PushService.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/NotificationSettings.h"
#include "engine/platform/Permission.h"
#include "engine/platform/PushMessaging.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::Platform::ClientPackage;
using Engine::Platform::DependencyStatus;
using Engine::Platform::NotificationSettings;
using Engine::Platform::Permission;
using Engine::Platform::PermissionAnswer;
using Engine::Platform::PushMessaging;

// "android.os.Build$VERSION" that counts how often the SDK level is read through the bridge.
class PushServiceCountedBuildVersion final : public Engine::Platform::AndroidClassImplementation {
public:
    explicit PushServiceCountedBuildVersion(int sdk) : sdk_(sdk) {}
    // Static calls fail the way a missing Java method does, so SDK_INT is the one answer this
    // class itself gives.
    Engine::Platform::AndroidValue CallStatic(const std::string& method,
                                              std::span<const Engine::Platform::AndroidValue>) override {
        throw Engine::Platform::AndroidJavaException("java.lang.NoSuchMethodError: " + method);
    }
    // Other fields go to the base class without being counted, so the counter stands for SDK level
    // reads alone.
    Engine::Platform::AndroidValue GetStatic(const std::string& field) override {
        if (field != "SDK_INT") return AndroidClassImplementation::GetStatic(field);
        ++reads;
        return static_cast<std::int32_t>(sdk_);
    }
    // Public because the test keeps its own shared pointer to the object and reads the counter
    // while the bridge is using it.
    int reads = 0;

private:
    int sdk_;
};

class PushServiceTest : public testing::Test {
protected:
    // Resetting here as well as in TearDown keeps out state left in the singletons by tests that
    // do not use this fixture.
    void SetUp() override {
        PushMessaging::Instance().Reset();
        Permission::Instance().Reset();
        NotificationSettings::Instance().Reset();
        db = std::make_unique<SaveData::LocalDbAccessor>("push-user");
    }
    // The service goes first because it was built from the core and from an accessor of the
    // database. The singletons are reset last, so whatever the service does to them on its way out
    // is wiped too.
    void TearDown() override {
        service.reset();
        core.reset();
        db.reset();
        // The answer given in Build is static and would otherwise carry over into later tests.
        ClientPackage::SetDependencyAnswer(std::nullopt);
        PushMessaging::Instance().Reset();
        Permission::Instance().Reset();
        NotificationSettings::Instance().Reset();
    }

    // sdk nothing: the build version is not on the bridge, so the query fails.
    void SetPhone(std::optional<int> sdk, bool permissionGranted) {
        // Assigning an empty registration drops the one from an earlier call. Without that, a row
        // with no SDK level would still find the level of the row before it.
        buildVersion = sdk ? Permission::RegisterBuildVersion() : Engine::Platform::AndroidClassRegistration();
        if (sdk) Permission::Instance().SetSdkLevel(*sdk);
        Permission::Instance().SetGranted(Permission::PostNotifications, permissionGranted);
    }
    void Build(bool pushAvailable = true, bool coreValid = true) {
        // The answer has to be in place before Initialize runs below, since it decides whether the
        // core comes up valid.
        ClientPackage::SetDependencyAnswer(
            ClientPackage::DependencyAnswer{coreValid ? DependencyStatus::Available : DependencyStatus::UnavailableOther,
                                            false});
        core = std::make_shared<PushAnalyticsCore>("client-id", pushAvailable, false);
        core->Initialize();
        service = std::make_unique<PushService>(core, db->LocalPushCacheAccessor());
        // Cleared before subscribing, because the subscription delivers the current value at once.
        // After Build the list therefore holds one entry, the empty string, and the tests count
        // from there.
        tokens.clear();
        tokenSubscription = service->TokenObservable().Subscribe([this](const std::string& t) { tokens.push_back(t); });
    }
    // Runs frames until done, with a limit.
    bool FramesUntil(const std::function<bool()>& done) {
        // The condition is checked before each frame, so one that already holds costs no frame.
        // The limit turns a task that never ends into a failed expectation instead of a hang.
        for (int i = 0; i < 600 && !done(); ++i) clock.Advance();
        return done();
    }
    template <class T>
    T Await(Engine::Task<T> task) {
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns T.
        EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
        // A void task has no value to hand back, so for it completion is checked but not the way
        // it ended.
        if constexpr (!std::is_void_v<T>) return task.Result();
    }
    void Init(Engine::CancellationToken token = {}) { Await(service->InitializeAsync(token)); }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static void Message(std::string title, std::string body) {
        PushMessaging::Instance().RaiseMessage({PushMessaging::Notification{std::move(title), std::move(body)}});
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    // Kept as a member because the registration has to last as long as the service may query the
    // build version.
    Engine::Platform::AndroidClassRegistration buildVersion;
    std::unique_ptr<SaveData::LocalDbAccessor> db;
    std::shared_ptr<PushAnalyticsCore> core;
    std::unique_ptr<PushService> service;
    // The values published since the last Build, in order, beginning with the initial empty
    // string.
    std::vector<std::string> tokens;
    Engine::Disposable tokenSubscription;
};

// Below 33 the notification setting decides Authorized and the question counts as already asked.
// From 33 the runtime permission decides both: the granted row is authorized although
// notifications are off. The last row grants the permission but turns notifications off, so its
// expected false shows that a failed query takes the path below 33.
TEST_F(PushServiceTest, TheSdkLevelDecidesWhoAsksAndWhenTheHandlersGoOn) {
    struct Case {
        const char* name;
        std::optional<int> sdk;
        bool permissionGranted;
        bool notificationsEnabled;
        bool alreadyAsked;
        bool authorized;
    };
    const Case cases[] = {
        {"32, notifications on", 32, false, true, true, true},
        {"32, notifications off", 32, false, false, true, false},
        {"33, permission missing", 33, false, true, false, false},
        {"33, permission granted", 33, true, false, true, true},
        {"34, permission missing", 34, false, true, false, false},
        {"failing query counts as below 13", std::nullopt, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp and TearDown once per test, not per row, so the loop does it to
        // give each row a new service and empty singletons.
        TearDown();
        SetUp();
        SetPhone(c.sdk, c.permissionGranted);
        NotificationSettings::Instance().SetNotificationsEnabled(c.notificationsEnabled);
        Build();
        EXPECT_EQ(service->IsAlreadyAskAuthorization(), c.alreadyAsked) << c.name;
        EXPECT_EQ(service->Authorized(), c.authorized) << c.name;
        // Construction attaches one handler of each kind when there is nothing left to ask;
        // otherwise they wait for initialisation.
        const std::size_t handlers = c.alreadyAsked ? 1u : 0u;
        EXPECT_EQ(PushMessaging::Instance().TokenHandlerCount(), handlers) << c.name;
        EXPECT_EQ(PushMessaging::Instance().MessageHandlerCount(), handlers) << c.name;
        EXPECT_EQ(tokens, std::vector<std::string>{""}) << c.name << ": nothing before a token arrives";
    }
}

TEST_F(PushServiceTest, TheSdkLevelIsReadOnceOverStartUpAndEveryLaterCheck) {
    SetPhone(33, false);
    // SetPhone has already registered a build version. The counting one takes its name before
    // Build, so it also sees the read made during construction.
    auto version = std::make_shared<PushServiceCountedBuildVersion>(33);
    buildVersion = Engine::Platform::AndroidBridge::Register("android.os.Build$VERSION", version);
    Build();
    EXPECT_EQ(version->reads, 1) << "construction";
    EXPECT_FALSE(service->IsAlreadyAskAuthorization());
    EXPECT_FALSE(service->Authorized());
    Init();
    EXPECT_EQ(PushMessaging::Instance().PermissionRequests(), 1) << "still taken as Android 13";
    Permission::Instance().SetNextAnswer(Permission::PostNotifications, PermissionAnswer::Granted);
    EXPECT_TRUE(Await(service->RequestAuthorizationAsync()));
    EXPECT_TRUE(service->IsAlreadyAskAuthorization());
    // Still one after the construction, an initialisation, a request and several checks, so the
    // service answers from the level it read first.
    EXPECT_EQ(version->reads, 1);
}

TEST_F(PushServiceTest, BelowThirteenTheRequestAnswersTrueAfterOneTurnWithoutAsking) {
    // The permission is deliberately missing: the answer is still true, and the empty journal
    // shows that nobody was prompted.
    SetPhone(32, false);
    Build();
    // Await is avoided here because the number of frames is what is being tested: not complete at
    // first, complete after exactly one.
    auto request = service->RequestAuthorizationAsync();
    EXPECT_FALSE(request.IsCompleted()) << "it yields to the main loop first";
    clock.Advance();
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_TRUE(request.Result());
    EXPECT_TRUE(Permission::Instance().Journal().empty());
}

// The result tells the caller whether to go on, not whether the permission was given. A plain
// denial returns true while Authorized stays false.
TEST_F(PushServiceTest, FromThirteenOnlyNeverAskAgainStopsTheCaller) {
    struct Case {
        PermissionAnswer answer;
        bool result;
        bool grantedAfter;
    };
    const Case cases[] = {
        {PermissionAnswer::Granted, true, true},
        {PermissionAnswer::Denied, true, false},
        {PermissionAnswer::DeniedAndDontAskAgain, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = Engine::Enums::ToString(c.answer);
        TearDown();
        SetUp();
        SetPhone(33, false);
        std::vector<std::string> asked;
        Permission::Instance().SetAskedObserver([&](const std::string& permission) { asked.push_back(permission); });
        Build();
        Permission::Instance().SetNextAnswer(Permission::PostNotifications, c.answer);
        EXPECT_EQ(Await(service->RequestAuthorizationAsync()), c.result) << name;
        EXPECT_EQ(asked, std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"}) << name;
        // ASSERT stops the test before the next line indexes an empty journal.
        ASSERT_EQ(Permission::Instance().Journal().size(), 1u) << name;
        EXPECT_TRUE(Permission::Instance().Journal()[0].prompted) << name;
        EXPECT_EQ(service->Authorized(), c.grantedAfter) << name;
        EXPECT_EQ(service->IsAlreadyAskAuthorization(), c.grantedAfter) << name;
        // The observer holds a reference to this row's list, which dies at the end of the loop
        // body.
        Permission::Instance().SetAskedObserver(nullptr);
    }
}

TEST_F(PushServiceTest, TheHandlersGoOnOnceOverTwoInitialisationsSoOneMessageIsOneNotice) {
    SetPhone(33, false);
    Build();
    EXPECT_EQ(PushMessaging::Instance().HandlersAdded(), 0);
    PushMessaging::Instance().RaiseToken("early-token");
    EXPECT_EQ(tokens, std::vector<std::string>{""}) << "no handler is on yet";

    std::vector<std::string> clientEvents;
    PushMessaging::Instance().SetClientObserver([&](std::string_view e) { clientEvents.emplace_back(e); });
    // The second call asks and fetches again, as the four client events below show, but the
    // handler count stays at two.
    Init();
    Init();
    EXPECT_EQ(PushMessaging::Instance().HandlersAdded(), 2) << "a token and a message handler, once";
    EXPECT_EQ(clientEvents, (std::vector<std::string>{"client-permission-asked", "gettoken",
                                                      "client-permission-asked", "gettoken"}));
    EXPECT_FALSE(Permission::Instance().HasUserAuthorizedPermission(Permission::PostNotifications))
        << "the client's own request leaves the runtime permission as it was";
    const std::string token = PushMessaging::Instance().Token();
    // The second initialisation fetches the same token, and the stream drops a value equal to its
    // current one.
    EXPECT_EQ(tokens, (std::vector<std::string>{"", token})) << "the same token again is not published";
    EXPECT_TRUE(PushMessaging::Instance().Scheduled().empty());

    const auto before = Engine::DateTime::Now();
    Message("Sale", "Everything half price");
    const auto& scheduled = PushMessaging::Instance().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, "Sale");
    EXPECT_EQ(scheduled[0].body, "Everything half price");
    EXPECT_EQ(scheduled[0].channelId, LocalPushService::ChannelDataDict().at(LocalPushType::Plumetta).ChannelId);
    EXPECT_LE((scheduled[0].fireTime - before).TotalSeconds(), 1.0) << "shown at once";

    PushMessaging::Instance().RaiseToken("later-token");
    // The property is seeded with an empty string, so reading the later token from it shows that a
    // new subscriber gets the current value immediately.
    EXPECT_EQ(service->TokenObservable().ToReadOnlyReactiveProperty(std::string()).Value(), "later-token");
}

TEST_F(PushServiceTest, WithThePermissionGrantedTheClientIsNotAskedAgain) {
    SetPhone(34, true);
    Build();
    EXPECT_EQ(PushMessaging::Instance().HandlersAdded(), 2) << "on at construction";
    Init();
    EXPECT_EQ(PushMessaging::Instance().PermissionRequests(), 0);
    EXPECT_EQ(PushMessaging::Instance().HandlersAdded(), 2);
    EXPECT_EQ(tokens.back(), PushMessaging::Instance().Token());
}

// SDK 32 is used so that handlers go on at construction wherever push is available. That includes
// the failed core, which starts with two handlers, so each row compares with its own starting
// count rather than with zero.
TEST_F(PushServiceTest, PushOffAFailedCoreOrACancelledTokenDoNothing) {
    struct Case {
        const char* name;
        bool pushAvailable;
        bool coreValid;
        bool cancelled;
    };
    const Case cases[] = {
        {"push off", false, true, false},
        {"core failed", true, false, false},
        {"cancelled", true, true, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SetPhone(32, false);
        Build(c.pushAvailable, c.coreValid);
        const int addedAtStart = PushMessaging::Instance().HandlersAdded();
        EXPECT_EQ(addedAtStart, c.pushAvailable ? 2 : 0) << c.name;
        Engine::CancellationTokenSource source;
        // Cancelled before the call, so initialisation sees a dead token from its first step.
        if (c.cancelled) source.Cancel();
        Init(source.Token());
        EXPECT_EQ(Count(PushMessaging::Instance().Journal(), "GetToken"), 0) << c.name;
        EXPECT_EQ(PushMessaging::Instance().PermissionRequests(), 0) << c.name;
        EXPECT_EQ(PushMessaging::Instance().HandlersAdded(), addedAtStart) << c.name;
        EXPECT_EQ(tokens, std::vector<std::string>{""}) << c.name;
    }
}

TEST_F(PushServiceTest, ACancelDuringTheClientsPermissionRequestStopsBeforeTheToken) {
    SetPhone(33, false);
    Build();
    Engine::CancellationTokenSource source;
    auto init = service->InitializeAsync(source.Token());
    // Waiting for the request puts the cancel after the permission step has begun and before the
    // token step. This needs SDK 33 without the permission, since otherwise the client is not
    // asked.
    ASSERT_TRUE(FramesUntil([] { return PushMessaging::Instance().PermissionRequests() == 1; }));
    source.Cancel();
    Await(std::move(init));
    EXPECT_EQ(Count(PushMessaging::Instance().Journal(), "GetToken"), 0);
    // The cancel also stops the handlers from going on, not just the token fetch.
    EXPECT_EQ(PushMessaging::Instance().HandlersAdded(), 0);
}

TEST_F(PushServiceTest, AFailedTokenFetchKeepsTheTokenItHad) {
    SetPhone(32, false);
    Build();
    // On SDK 32 the handlers are on from construction, so this token is published before the
    // failing fetch.
    PushMessaging::Instance().RaiseToken("kept-token");
    PushMessaging::Instance().SetGetTokenFailure("SERVICE_NOT_AVAILABLE");
    Init();
    EXPECT_EQ(tokens, (std::vector<std::string>{"", "kept-token"}));
}

TEST_F(PushServiceTest, MessagesWithoutANoticeAreIgnoredAndOutsideTextIsPlainAndCut) {
    SetPhone(32, false);
    Build();
    PushMessaging::Instance().RaiseMessage({std::nullopt});
    EXPECT_TRUE(PushMessaging::Instance().Scheduled().empty());

    // 199 units then a family emoji of 11 units: it would split at 200, so it goes whole.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string title = std::string(199, 't') + family;
    // The line feed survives while the bell and escape characters go, which leaves "[31m" behind
    // as ordinary text.
    const std::string body = "line one\nline\x07 two\x1B[31m" + std::string(2100, 'b');
    Message(title, body);
    const auto& scheduled = PushMessaging::Instance().Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].title, std::string(199, 't'));
    // The cleaned body is 21 units of text plus 2100 letters, 2121 in all, and is cut to 2000.
    EXPECT_EQ(Engine::Length16(scheduled[0].body), 2000);
    EXPECT_EQ(scheduled[0].body.substr(0, 22), "line one\nline two[31mb");
}

TEST_F(PushServiceTest, AnUnsendableTokenIsIgnoredWithAWarning) {
    SetPhone(32, false);
    Build();
    const std::string longest(4096, 'k');
    struct Case {
        const char* name;
        std::string token;
        bool published;
        const char* warning;
    };
    // The limit is inclusive: 4096 bytes pass and 4097 do not. In the last row the byte 0x80 is
    // the second half of the letter U+0100, so a check for C1 controls has to look at decoded
    // characters, not single bytes.
    const Case cases[] = {
        {"empty", "", false, "A push token is ignored: it is empty."},
        {"4097 bytes", longest + "k", false, "A push token is ignored: it is longer than 4096 bytes."},
        {"a line break", "abc\ndef", false, "A push token is ignored: it holds control characters."},
        {"a delete", "abc\x7F", false, "A push token is ignored: it holds control characters."},
        {"a C1 control", "abc\xC2\x85", false, "A push token is ignored: it holds control characters."},
        {"4096 bytes", longest, true, nullptr},
        {"other letters", "t\xC4\x80ken", true, nullptr},
    };
    // The rows share one service, so the published tokens must differ from each other: a repeat
    // would be dropped as unchanged and look like a refusal.
    for (const Case& c : cases) {
        Engine::Testing::LogCapture log;
        tokens.clear();
        PushMessaging::Instance().RaiseToken(c.token);
        EXPECT_EQ(tokens.size(), c.published ? 1u : 0u) << c.name;
        EXPECT_EQ(log.Count(Engine::LogType::Warning), c.published ? 0u : 1u) << c.name;
        if (c.warning) {
            ASSERT_EQ(log.Entries().size(), 1u) << c.name;
            EXPECT_EQ(log.Entries()[0].message, c.warning) << c.name;
        }
        for (const auto& entry : log.Entries()) {
            // Searching for an empty string succeeds at position 0 in any message, so the empty
            // token is left out of this check.
            if (!c.token.empty()) {
                EXPECT_EQ(entry.message.find(c.token), std::string::npos) << "the token is not logged";
            }
        }
    }
}

TEST_F(PushServiceTest, DisposeTakesTheHandlersOffEvenWhileTheTokenIsFetched) {
    SetPhone(33, true);
    Build();
    auto init = service->InitializeAsync({});
    // Stops as soon as the fetch is recorded, so that Dispose lands while initialisation is still
    // under way.
    ASSERT_TRUE(FramesUntil([] { return Count(PushMessaging::Instance().Journal(), "GetToken") == 1; }));
    service->Dispose();
    EXPECT_EQ(PushMessaging::Instance().HandlersRemoved(), 2);
    EXPECT_EQ(PushMessaging::Instance().TokenHandlerCount(), 0u);
    // The pending initialisation still has to finish after Dispose, and must not leave a handler
    // that would schedule the message below.
    Await(std::move(init));
    Message("after", "dispose");
    EXPECT_TRUE(PushMessaging::Instance().Scheduled().empty());
    service.reset();
    EXPECT_EQ(PushMessaging::Instance().HandlersRemoved(), 2) << "once";
}

TEST_F(PushServiceTest, ClearingTheTrayRemovesShownNoticesAndTheBadge) {
    SetPhone(32, false);
    Build();
    // Two notices, so that clearing just the latest one would not pass.
    PushMessaging::Instance().Deliver({"a", "b"});
    PushMessaging::Instance().Deliver({"c", "d"});
    service->ClearDeliveredAndBadge();
    EXPECT_TRUE(PushMessaging::Instance().Delivered().empty());
    EXPECT_EQ(PushMessaging::Instance().Badge(), 0);
}

}  // namespace
}  // namespace Tamsine
