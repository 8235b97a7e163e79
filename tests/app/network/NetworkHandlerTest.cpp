/*
 * Checks the life of a NetworkHandler session against local gRPC and HTTP servers: what creating,
 * replacing, clearing and disposing it does to cores, HTTP clients, cookies, published values and
 * the loading indicator. Published writes down what the handler's streams send, and `fade` records
 * how the indicator opens and closes, so tests can compare whole histories. Calls are held at the
 * server to keep them pending while the session changes underneath. The second half covers the
 * maintenance check, whose outcome depends on the HTTP answer, the platform, cancellation and
 * whether an address exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "app/network/NetworkHandler.h"
#include "engine/net/HttpClient.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/StreamMethods.h"
#include "localserver/HttpServer.h"
#include "tests/support/LogCapture.h"

namespace NetworkHandlerTesting {

using namespace NetworkTesting;
using Tamsine::MaintenanceStatus;
using Tamsine::NetworkHandler;
using Tamsine::VersionStatus;
using Calls = std::vector<std::string>;

// What the session publishes, written down.
struct Published {
    // Subscribing before CreateSession is essential to record a whole session. The server name is
    // a property and hands over its current value at once, so `names` starts with "" while the
    // other lists start empty. The callbacks capture this object, so it must stay where it was
    // made.
    explicit Published(NetworkHandler& handler) {
        watching.Add(handler.ChangeHttpClientObservable().Subscribe(
            [this](const std::shared_ptr<Engine::Net::HttpClient>& client) { clients.push_back(client); }));
        watching.Add(handler.ServerNameProperty().Subscribe([this](const std::string& name) { names.push_back(name); }));
        watching.Add(handler.UpdateAssetUrl().Subscribe([this](const std::string& url) { assets.push_back(url); }));
        watching.Add(handler.UpdateLocalizeCsvUrl().Subscribe([this](const std::string& url) { sheets.push_back(url); }));
        // Errors are kept as their message codes, which lets a test compare the list with plain
        // strings.
        watching.Add(handler.SystemErrorObservable().Subscribe(
            [this](const NetworkHandler::ErrorPointer& e) { systemErrors.push_back(e->MessageCode()); }));
        watching.Add(handler.ControllableErrorObservable().Subscribe(
            [this](const NetworkHandler::ErrorPointer& e) { controllableErrors.push_back(e->MessageCode()); }));
    }

    std::vector<std::shared_ptr<Engine::Net::HttpClient>> clients;
    std::vector<std::string> names, assets, sheets, systemErrors, controllableErrors;
    Engine::CompositeDisposable watching;
};

class NetworkHandlerTest : public NetworkSessionTest {};

TEST_F(NetworkHandlerTest, ASecondSessionEndsTheFirstAndOnlyItsCoreGetsCookies) {
    auto& network = MakeHandler();
    Published published(network);
    network.CreateSession(Record(0));
    const auto first = network.GetClientEntity();
    ASSERT_TRUE(first);
    EXPECT_TRUE(network.IsReady());
    EXPECT_EQ(network.Client(), first);
    ASSERT_EQ(published.clients.size(), 1u);
    EXPECT_EQ(network.HttpClient(), published.clients[0]);
    EXPECT_TRUE(published.clients[0]->Settings().preferHttp2);
    EXPECT_EQ(published.clients[0]->Settings().timeoutSeconds, 10);

    // The cookie travels with the answer to "learn". That call therefore goes out without one, and
    // "pending" is the first to carry first=1.
    script().AddToNextAnswer(echoPath, {{"set-cookie", "first=1"}}, {});
    EXPECT_FALSE(Await(Echo(*first, "learn")).HasError());
    // A held call stays unanswered, so the first core still has a request under way and an open
    // indicator when the second session is made.
    script().Enqueue(echoPath, HoldOutcome());
    auto pending = Echo(*first, "pending");
    ASSERT_TRUE(clock.PumpUntil([&] { return script().HeldCount(echoPath) == 1; }));
    EXPECT_EQ(fade.calls, (Calls{"open", "close", "open"}));

    network.CreateSession(Record(1));
    // No pumping happens in between: CreateSession itself has to complete the old core's calls
    // before it returns.
    ASSERT_TRUE(pending.IsCompleted());
    ASSERT_TRUE(pending.Result().HasError());
    EXPECT_EQ(pending.Result().Error->MessageCode(), "request_cancelled");
    EXPECT_TRUE(first->IsShutDown());
    EXPECT_TRUE(published.clients[0]->IsClosed());
    // The indicator the first core held is closed once, and nothing else happened to it.
    EXPECT_EQ(fade.calls, (Calls{"open", "close", "open", "close"}));
    EXPECT_EQ(fade.LoadingCount(), 0);

    const auto second = network.GetClientEntity();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_EQ(published.clients.size(), 2u);
    // The HTTP client is replaced, not reused, and only the old one is closed.
    EXPECT_NE(published.clients[1], published.clients[0]);
    EXPECT_FALSE(published.clients[1]->IsClosed());
    EXPECT_EQ(published.names, (std::vector<std::string>{"", "a", "b"}));
    EXPECT_EQ(published.assets, (std::vector<std::string>{"http://127.0.0.1:1/asset-a/", "http://127.0.0.1:1/asset-b/"}));
    EXPECT_EQ(published.sheets,
              (std::vector<std::string>{"http://127.0.0.1:1/sheet-a.csv", "http://127.0.0.1:1/sheet-b.csv"}));

    // The new core starts without the old session's cookies; what its answers set reaches it.
    script().AddToNextAnswer(echoPath, {{"set-cookie", "second=2"}}, {});
    EXPECT_FALSE(Await(Echo(*second, "fresh")).HasError());
    EXPECT_FALSE(Await(Echo(*second, "after")).HasError());
    // Hands metadata to the receiver without a call. The cookie must reach the current core just
    // as one from an answer does, and it takes the place of second=2 instead of joining it.
    network.HeaderReceiverEntity.ReceiveGrpcMetadata({{{"set-cookie", "direct=3"}}, {}});
    EXPECT_FALSE(Await(Echo(*second, "direct")).HasError());
    EXPECT_EQ(CookiesSentWith("learn"), Calls{});
    EXPECT_EQ(CookiesSentWith("pending"), Calls{"first=1"});
    EXPECT_EQ(CookiesSentWith("fresh"), Calls{});
    EXPECT_EQ(CookiesSentWith("after"), Calls{"second=2"});
    EXPECT_EQ(CookiesSentWith("direct"), Calls{"direct=3"});
    // Five calls, learn, pending, fresh, after and direct, each give one open and one close.
    EXPECT_EQ(fade.calls, (Calls{"open", "close", "open", "close", "open", "close", "open", "close", "open", "close"}));

    // Whoever still holds the first session's clients holds closed ones.
    auto late = Echo(*first, "late");
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_TRUE(late.Result().HasError());
    // A closed client refuses on the spot: the task is complete without any pumping, and the error
    // is InvalidRequest rather than a connection failure.
    auto request = published.clients[0]->GetAsync(server->httpBaseUrl() + "/anything");
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(request.Result().error, Engine::Net::HttpError::InvalidRequest);
    // Cancelled calls report to their caller only; ending a session must not raise an error for
    // the whole app.
    EXPECT_TRUE(published.systemErrors.empty());
    EXPECT_TRUE(published.controllableErrors.empty());
    // Lets go of the call still held at the server, whose client side ended long ago.
    script().Release(echoPath);
}

TEST_F(NetworkHandlerTest, TheIndicatorOpensOnceHoweverOftenItIsAskedForAndClearClosesItOnce) {
    auto& network = MakeHandler();
    network.SetConnecting(true);
    // A repeated request must not open the indicator again, because the screen would then wait for
    // a second close.
    network.SetConnecting(true);
    EXPECT_EQ(fade.calls, Calls{"open"});
    network.Clear();
    network.Clear();
    // The indicator is closed by now, so a late "off" adds no second close.
    network.SetConnecting(false);
    EXPECT_EQ(fade.calls, (Calls{"open", "close"}));
    network.SetConnecting(true);
    network.SetConnecting(false);
    network.Clear();
    EXPECT_EQ(fade.calls, (Calls{"open", "close", "open", "close"}));
}

TEST_F(NetworkHandlerTest, AfterClearTheLastRecordIsStillCurrentButNothingIsReady) {
    auto& network = MakeHandler();
    Published published(network);
    // Before the first session these are empty optionals, which differs from a session whose name
    // is an empty string.
    EXPECT_FALSE(network.CurrentServerName());
    EXPECT_FALSE(network.CurrentAssetServerName());
    ASSERT_EQ(network.Servers().size(), 2u);
    EXPECT_EQ(network.Servers()[1].Name(), "b");
    // Without a session the queue controls do nothing.
    network.PauseRequest(true);
    network.ResumeError(7);
    network.ClearRequest();

    network.CreateSession(Record(0));
    // Keeps a reference of its own, because Clear drops the handler's and the test still has to
    // ask whether the client was closed.
    const auto client = network.HttpClient();
    network.Clear();
    EXPECT_EQ(network.CurrentServerName(), "a");
    EXPECT_EQ(network.CurrentAssetServerName(), "http://127.0.0.1:1/asset-a/");
    EXPECT_EQ(network.ServerNameProperty().Value(), "a");
    EXPECT_FALSE(network.IsReady());
    EXPECT_FALSE(network.Client());
    EXPECT_FALSE(network.GetClientEntity());
    EXPECT_FALSE(network.HttpClient());
    // Clear publishes nothing: the subscriber keeps the closed client.
    EXPECT_EQ(published.clients, (std::vector<std::shared_ptr<Engine::Net::HttpClient>>{client}));
    EXPECT_TRUE(client->IsClosed());
    EXPECT_EQ(published.names, (std::vector<std::string>{"", "a"}));
    // The queue controls run once more with the session gone. No expectation follows; they only
    // have to return without needing a core.
    network.PauseRequest(true);
    network.ClearRequest();
}

TEST_F(NetworkHandlerTest, StartUpIsUnknownAtOnceWithoutASessionAndValidAFrameAfterOne) {
    auto& network = MakeHandler();
    auto before = network.StartUpAsync("1.0.0", true, {});
    ASSERT_TRUE(before.IsCompleted());
    EXPECT_EQ(before.Result(), VersionStatus::Unknown);

    network.CreateSession(Record(0));
    // With a session the answer comes one frame later, so a caller must not expect a completed
    // task here.
    auto started = network.StartUpAsync("1.0.0", false, {});
    EXPECT_FALSE(started.IsCompleted());
    clock.Advance();
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_EQ(started.Result(), VersionStatus::Valid);

    Engine::CancellationTokenSource source;
    auto cancelled = network.StartUpAsync("1.0.0", false, source.Token());
    // The cancel falls between the call and the frame that would have completed it. The task then
    // ends cancelled and has no status to read, unlike the maintenance check, which turns a cancel
    // into Error.
    source.Cancel();
    clock.Advance();
    EXPECT_TRUE(cancelled.IsCanceled());
}

TEST_F(NetworkHandlerTest, AUnaryCallPastItsTimeLimitFailsAsASystemErrorWhileAStreamStaysOpen) {
    Tamsine::NetworkSessionSettings settings;
    // A short limit keeps the wait brief. The same setting feeds both transports: 300 ms for unary
    // calls, and 0.3 seconds as the HTTP client's timeout.
    settings.requestTimeLimit = std::chrono::milliseconds(300);
    auto& network = MakeHandler({}, settings);
    Published published(network);
    network.CreateSession(Record(0));
    const auto core = network.GetClientEntity();
    EXPECT_EQ(network.HttpClient()->Settings().timeoutSeconds, 0.3);

    // The stream is opened and held before the slow unary call, so it is already older than the
    // limit when that call fails.
    script().Enqueue(echoStreamPath, HoldOutcome());
    auto opened = core->CreateStream([](const std::shared_ptr<Brivel::Net::CallInvoker>& invoker, Brivel::Net::IHeader& header) {
        pb::EchoRequest request;
        request.set_msg("stream");
        return invoker->AsyncServerStreamingCall(Brivel::Net::StreamMethods::SandboxServiceEchoStream,
                                                 Brivel::Net::CallOptions{header.Header(), {}, {}}, request);
    });
    // Creating the stream completes without waiting for a reply; the pump that follows makes sure
    // the server really has the call.
    ASSERT_TRUE(opened.IsCompletedSuccessfully());
    ASSERT_TRUE(clock.PumpUntil([&] { return script().HeldCount(echoStreamPath) == 1; }));

    script().Enqueue(echoPath, HoldOutcome());
    const auto& result = Await(Echo(*core, "slow"));
    ASSERT_TRUE(result.HasError());
    EXPECT_EQ(result.Error->MessageCode(), "grpc_unknown_err");
    // gRPC's own text of status 4.
    EXPECT_EQ(result.Error->Message(), "Deadline Exceeded");
    // Running out of time counts as a system error, so it is published to the app as well as
    // returned to the caller.
    EXPECT_EQ(published.systemErrors, Calls{"grpc_unknown_err"});
    EXPECT_TRUE(published.controllableErrors.empty());

    // Long past the unary limit, the stream still answers in full.
    script().Release(echoStreamPath);
    auto reader = opened.Result().ResponseStream();
    int replies = 0;
    for (;;) {
        auto next = reader.MoveNext();
        // MoveNext gives false at the end of the stream. Reading until then proves that all three
        // replies came and that the stream ended by itself.
        if (!Await(next)) break;
        ++replies;
    }
    EXPECT_EQ(replies, 3);
    script().Release(echoPath);
}

TEST_F(NetworkHandlerTest, ARefusedAddressGivesACoreWithoutAChannelAndOneLogLine) {
    struct Case {
        const char* name;
        bool secure;
        std::string api;  // empty: the local server over plain http
        const char* logged;
    };
    // The first case leaves the address as RecordJson wrote it, so only the secure flag conflicts
    // with plain http. The second fails on the host, the third on the scheme.
    const Case cases[] = {
        {"secure record, plain address", true, "", "is not https"},
        {"plain address to another host", false, "http://example.invalid:80", "No channel opened"},
        {"secure record, no accepted form", true, "ftp://127.0.0.1:1", "No channel opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = RecordJson("refused");
        record["secure"] = c.secure;
        if (!c.api.empty()) record["api"] = c.api;
        auto& network = MakeHandler({record});
        // The capture has to exist before CreateSession to see a refusal logged there, and it
        // lives on through the Echo, so the call may not log an error of its own.
        Engine::Testing::LogCapture log;
        network.CreateSession(Record(0));
        // A session without a channel still counts as ready; the refusal shows only when a call is
        // made.
        ASSERT_TRUE(network.IsReady());
        const auto result = Await(Echo(*network.GetClientEntity(), "refused"));
        ASSERT_TRUE(result.HasError());
        EXPECT_EQ(result.Error->MessageCode(), "grpc_channel_err");
        int refusals = 0;
        // The comparison yields a bool, which adds 1 for each entry containing the expected text.
        for (const auto& entry : log.Entries()) refusals += entry.message.find(c.logged) != std::string::npos;
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    }
    EXPECT_TRUE(script().CallsOf(echoPath).empty());
}

TEST_F(NetworkHandlerTest, ASubscriberMayEndOrReplaceTheSessionWhileItIsMade) {
    auto& network = MakeHandler();
    Published published(network);
    int replaced = 0;
    // Runs CreateSession from inside CreateSession. The counter allows one replacement only, and
    // the inner session publishes asset-b, which does not match, so there is no endless nesting.
    Engine::Disposable replacing = network.UpdateAssetUrl().Subscribe([&](const std::string& url) {
        if (url.find("asset-a") != std::string::npos && replaced++ == 0) network.CreateSession(Record(1));
    });
    network.CreateSession(Record(0));
    replacing.Dispose();
    EXPECT_EQ(network.CurrentServerName(), "b");
    // The first session stopped where it was replaced: its sheet address never went out.
    EXPECT_EQ(published.sheets, Calls{"http://127.0.0.1:1/sheet-b.csv"});
    // Both clients were published: a session announces its HTTP client before its asset address,
    // so the first was already out when it was replaced.
    ASSERT_EQ(published.clients.size(), 2u);
    EXPECT_TRUE(published.clients[0]->IsClosed());
    EXPECT_EQ(network.HttpClient(), published.clients[1]);
    EXPECT_FALSE(Await(Echo(*network.GetClientEntity(), "works")).HasError());

    // Here the session is cleared while its client is being announced. The outer CreateSession
    // must notice this on return and not bring the handler back to ready.
    Engine::Disposable ending = network.ChangeHttpClientObservable().Subscribe(
        [&](const std::shared_ptr<Engine::Net::HttpClient>&) { network.Clear(); });
    network.CreateSession(Record(0));
    ending.Dispose();
    EXPECT_FALSE(network.IsReady());
    EXPECT_FALSE(network.HttpClient());
    EXPECT_TRUE(published.clients.back()->IsClosed());
}

TEST_F(NetworkHandlerTest, DisposeEndsTheSessionAndTheStreams) {
    auto& network = MakeHandler();
    bool errorsEnded = false, assetsEnded = false, checksumsEnded = false;
    Engine::CompositeDisposable watching;
    // Only the third callback matters in these subscriptions: it runs when the stream completes,
    // which Dispose has to cause.
    watching.Add(network.SystemErrorObservable().Subscribe([](const NetworkHandler::ErrorPointer&) {}, [](std::exception_ptr) {},
                                                           [&] { errorsEnded = true; }));
    watching.Add(network.UpdateAssetUrl().Subscribe([](const std::string&) {}, [](std::exception_ptr) {},
                                                    [&] { assetsEnded = true; }));
    watching.Add(network.HeaderReceiverEntity.UpdateMasterChecksumObservable().Subscribe(
        [](const std::string&) {}, [](std::exception_ptr) {}, [&] { checksumsEnded = true; }));
    network.CreateSession(Record(0));
    network.SetConnecting(true);
    network.Dispose();
    // A second Dispose must do nothing; the indicator history below would show an extra close.
    network.Dispose();
    EXPECT_FALSE(network.IsReady());
    EXPECT_TRUE(errorsEnded);
    EXPECT_TRUE(assetsEnded);
    EXPECT_TRUE(checksumsEnded);
    EXPECT_EQ(fade.calls, (Calls{"open", "close"}));
    EXPECT_THROW(network.CreateSession(Record(0)), Engine::ObjectDisposedException);
}

// ---- the maintenance check

struct MaintenanceCase {
    const char* name;
    LocalServer::FailureScript answer;
    MaintenanceStatus expected;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const MaintenanceCase& c, std::ostream* os) { *os << c.name; }

class MaintenanceCheckTest : public NetworkSessionTest, public ::testing::WithParamInterface<MaintenanceCase> {};

TEST_P(MaintenanceCheckTest, TheAnswerGivesTheStatusInsideALoadingScope) {
    auto& network = MakeHandler();
    network.CreateSession(Record(0));
    server->http().ScriptFailure("/maintenance-a", GetParam().answer);
    auto check = network.CheckMaintenanceAsync({});
    // The indicator opens within the call itself, before any answer can have arrived.
    EXPECT_EQ(fade.calls, Calls{"open"});
    EXPECT_EQ(Await(check), GetParam().expected);
    // Exactly one request, even for the failing answers: the check does not retry.
    EXPECT_EQ(server->http().RequestCount("/maintenance-a"), 1u);
    EXPECT_EQ(fade.calls, (Calls{"open", "close"}));
}

// Any outcome other than 200 or 204 in this table gives None, including a connection that drops
// without an answer. Error does not appear here; it stands for a cancelled check.
INSTANTIATE_TEST_SUITE_P(Answers, MaintenanceCheckTest,
                         ::testing::Values(MaintenanceCase{"NoContent", {204}, MaintenanceStatus::Valid},
                                           MaintenanceCase{"Ok", {200}, MaintenanceStatus::Valid},
                                           MaintenanceCase{"Unavailable", {503}, MaintenanceStatus::None},
                                           MaintenanceCase{"NotFound", {404}, MaintenanceStatus::None},
                                           MaintenanceCase{"DroppedConnection", {0, 0, true}, MaintenanceStatus::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkSessionTest, CancellingTheMaintenanceCheckGivesError) {
    auto& network = MakeHandler();
    network.CreateSession(Record(0));
    server->http().ScriptFailure("/maintenance-a", {0, 600});
    Engine::CancellationTokenSource source;
    auto check = network.CheckMaintenanceAsync(source.Token());
    // Waiting until the request has arrived ensures that the cancel meets a check under way, not
    // one still to be sent.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->http().RequestCount("/maintenance-a") == 1; }));
    source.Cancel();
    // The task is complete as soon as Cancel returns, without waiting for the server.
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), MaintenanceStatus::Error);
    EXPECT_EQ(fade.calls, (Calls{"open", "close"}));

    // Cancelled before it starts: Error too, and nothing is sent.
    auto early = network.CheckMaintenanceAsync(source.Token());
    ASSERT_TRUE(early.IsCompleted());
    EXPECT_EQ(early.Result(), MaintenanceStatus::Error);
    EXPECT_EQ(server->http().RequestCount("/maintenance-a"), 1u);
}

// The check must own whatever it needs to finish, the indicator's close included, since its
// handler is destroyed while the request is still out.
TEST_F(NetworkSessionTest, AMaintenanceCheckOutlivesItsSession) {
    auto& network = MakeHandler();
    network.CreateSession(Record(0));
    server->http().ScriptFailure("/maintenance-a", {204, 0.2});
    auto check = network.CheckMaintenanceAsync({});
    ASSERT_TRUE(clock.PumpUntil([&] { return server->http().RequestCount("/maintenance-a") == 1; }));
    // From here on `network` refers to a destroyed object, so only `check` and the fixture's own
    // members may be used.
    handler.reset();
    EXPECT_EQ(Await(check), MaintenanceStatus::Valid);
    EXPECT_EQ(fade.calls, (Calls{"open", "close"}));
}

TEST_F(NetworkSessionTest, AMaintenanceCheckWithoutAnAddressMakesNoRequest) {
    auto empty = RecordJson("empty");
    // Only the Android address is emptied, which is the one read on the platform the fixture
    // starts with.
    empty["maintenanceAndroidUrl"] = "";
    auto& network = MakeHandler({empty, RecordJson("a")});
    auto noSession = network.CheckMaintenanceAsync({});
    ASSERT_TRUE(noSession.IsCompleted());
    EXPECT_EQ(noSession.Result(), MaintenanceStatus::None);

    network.CreateSession(Record(0));
    auto noAddress = network.CheckMaintenanceAsync({});
    ASSERT_TRUE(noAddress.IsCompleted());
    EXPECT_EQ(noAddress.Result(), MaintenanceStatus::None);

    // Only Android and iPhone have an address: elsewhere nothing is asked either.
    network.CreateSession(Record(1));
    // Record 1 does have addresses, so the platform alone accounts for the None that follows.
    Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    auto otherPlatform = network.CheckMaintenanceAsync({});
    ASSERT_TRUE(otherPlatform.IsCompleted());
    EXPECT_EQ(otherPlatform.Result(), MaintenanceStatus::None);
    // Covers all three checks so far: with nothing to ask, neither a request nor the indicator may
    // appear.
    EXPECT_TRUE(server->http().Requests().empty());
    EXPECT_TRUE(fade.calls.empty());

    // The same session now asks a different path: the platform is read at each check, not stored
    // when the session is made.
    Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    server->http().ScriptFailure("/ios-maintenance-a", {204});
    EXPECT_EQ(Await(network.CheckMaintenanceAsync({})), MaintenanceStatus::Valid);
    EXPECT_EQ(server->http().RequestCount("/ios-maintenance-a"), 1u);
}

}  // namespace NetworkHandlerTesting
