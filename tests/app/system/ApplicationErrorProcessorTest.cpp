/*
 * Checks which dialog each kind of error opens and what each answer to it sets off, with the
 * application's error processor running against a loopback server. Most cases are rows of two
 * tables: a row brings a failure about, and RunRow compares the dialog, presses a button and
 * compares the reactions, the pause and the scene loads. The single tests below cover what a row
 * cannot express, such as waiting calls, stacked dialogs, content errors and disposal.
 * Reachability and platform are process-wide, so each test sets what it needs and the fixture
 * resets them.
 */
#include <gtest/gtest.h>

#include <grpcpp/support/status_code_enum.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/system/ApplicationErrorProcessor.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "framework/asset/LoadException.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RequestFlag.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "localserver/RpcStatus.h"
#include "proto/sandbox.pb.h"
#include "tools/ErrorDialogRig.h"

namespace ApplicationErrorProcessorTest {
namespace {

using Brivel::Net::GrpcClientException;
using Brivel::Net::RequestFlag;
using Engine::Platform::NetworkReachability;
using Engine::Platform::Reachability;
using Tamsine::LayerType;
using Tamsine::SceneType;
using Lines = std::vector<std::string>;

const std::string echoPath = "/pb.SandboxService/Echo";
const std::string officialX = "https://x.example/plumetta";

// How a row's failure comes about.
enum class Produce {
    Scripted,     // the server answers Echo with `status` and `detail`
    Held,         // the server holds Echo past the session's time limit
    Stopped,      // the server is down
    Offline,      // the device has no network
    Constructed,  // a failure the server cannot cause, handed to the processor directly
};

struct Answer {
    // The button's index in the row's labels; -1 answers the dialog without a button, as the back
    // key does.
    std::int32_t press;
    // Compared in full and in order, so an extra, absent or swapped reaction fails the row.
    Lines reactions;
    SceneType after;
    // The scene loads that follow, as the scenes saw them.
    Lines loads;
};

// The tables use designated initializers, which must follow the order of declaration. A new field
// needs a default and a place that keeps the existing rows in order.
struct Row {
    const char* name;
    Produce produce;
    grpc::StatusCode status = grpc::StatusCode::OK;
    std::string detail;
    RequestFlag flags = RequestFlag::Default;
    // For Constructed rows: the code, message and retry flag of the error, on the system stream
    // unless `controllable`.
    std::string code;
    bool controllable = false;
    bool retryable = false;
    SceneType scene = SceneType::Home;
    // No dialog when the labels are empty.
    std::string title;
    std::string body;
    // Runs parallel to `positive`: entry i of each describes button i.
    Lines labels;
    std::vector<bool> positive;
    // Each answer is tried on a fresh failure and a fresh dialog, all within the row's one rig.
    std::vector<Answer> answers;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class ProcessorTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::Android); }
    void TearDown() override {
        // The rig goes first, so nothing it tears down sees the reachability or platform already
        // reset.
        rig.reset();
        Reachability::Reset();
        Engine::SystemInfo::Reset();
    }

    // Any earlier rig is destroyed, with its server, clock and dialogs; references and views taken
    // from it must not be used afterwards.
    Tools::ErrorDialogRig& MakeRig(SceneType scene = SceneType::Home,
                                   std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        Tools::ErrorDialogRig::Options options;
        options.scene = scene;
        options.urls = {{Tamsine::WebUrlPage::OfficialX, officialX}};
        options.requestTimeLimit = limit;
        rig.reset();  // one test clock at a time
        rig = std::make_unique<Tools::ErrorDialogRig>(options);
        return *rig;
    }

    Engine::Task<Brivel::Net::RpcResult<pb::EchoResponse>> Echo(const std::string& text,
                                                                RequestFlag flags = RequestFlag::Default) {
        pb::EchoRequest request;
        request.set_msg(text);
        // Goes through the rig's real client, so the RPC core's queue, pause and retry all take
        // part.
        return rig->network.GetClientEntity()->SandboxService().EchoAsync(request, std::make_shared<const Brivel::Net::RequestArgs>(flags));
    }
    // Tells calls apart by their text, so each call in a test needs a text of its own. A call sent
    // twice counts twice, and a recorded call without a request counts as none.
    std::size_t EchoesReceived(const std::string& text) const {
        std::size_t count = 0;
        for (const auto& call : rig->server.rpcScript().CallsOf(echoPath))
            if (const auto* request = dynamic_cast<const pb::EchoRequest*>(call.request.get()); request && request->msg() == text)
                ++count;
        return count;
    }
    // Drains network replies until the task has ended or a further dialog was added.
    template <class T>
    void PumpUntilAnswered(const Engine::Task<T>& task, std::size_t dialogs) {
        // Either end will do: an expired token ends its call without any dialog, while other
        // failures add one. `dialogs` must be the count from before the failure, or an older
        // dialog would satisfy the wait at once.
        EXPECT_TRUE(rig->clock.PumpUntil([&] { return task.IsCompleted() || rig->DialogCount() > dialogs; }, 20));
    }

    // Brings the row's failure about once; its call, when it makes one, is returned.
    std::optional<Engine::Task<Brivel::Net::RpcResult<pb::EchoResponse>>> Provoke(const Row& row) {
        const std::size_t before = rig->DialogCount();
        switch (row.produce) {
            case Produce::Scripted: {
                LocalServer::RpcOutcome outcome;
                outcome.code = row.status;
                outcome.detail = row.detail;
                rig->server.rpcScript().Enqueue(echoPath, outcome);
                break;
            }
            case Produce::Held: {
                LocalServer::RpcOutcome outcome;
                // No answer ever comes, so the session's time limit ends the call; RunRow shortens
                // that limit to 300 ms for these rows.
                outcome.hold = true;
                rig->server.rpcScript().Enqueue(echoPath, outcome);
                break;
            }
            // A row with several answers gets here once per answer on the same rig, so from the
            // second on the server is already down.
            case Produce::Stopped: rig->server.Shutdown(); break;
            // Only the reported reachability changes; the server keeps running, which lets a retry
            // succeed once the network is back.
            case Produce::Offline: Reachability::Set(NetworkReachability::NotReachable); break;
            case Produce::Constructed: {
                auto error = std::make_shared<const GrpcClientException>(
                    std::make_shared<const GrpcClientException::Param>(7, "SandboxServiceRpcClient.Echo",
                                                                       Brivel::Net::StatusCode::Unknown, row.code, "x"),
                    row.retryable);
                // Picks the stream by hand, since no call runs through the core that would choose
                // it.
                if (row.controllable)
                    rig->processor->OnNetworkControllableError(error);
                else
                    rig->processor->OnNetworkSystemError(error);
                // No call was made, so RunRow has none to wait for at the end.
                return std::nullopt;
            }
        }
        auto call = Echo(row.name, row.flags);
        // Without network the core reports at once and keeps the call.
        if (row.produce != Produce::Offline) PumpUntilAnswered(call, before);
        return call;
    }

    // Rows without labels expect silence and end early. For the others each answer repeats the
    // whole course: back to the row's scene, leftovers drained, failure, dialog, press, reactions.
    // A row with three answers thus opens three dialogs in turn.
    void RunRow(const Row& row) {
        // Only held calls get the short limit. The others keep 10 seconds, so a slow machine does
        // not turn their failure into a timeout.
        MakeRig(row.scene, row.produce == Produce::Held ? std::chrono::milliseconds(300) : std::chrono::milliseconds(10000));
        if (row.labels.empty()) {
            auto call = Provoke(row);
            // Gives a dialog 30 frames to appear before its absence is believed.
            rig->Frames(30);
            EXPECT_EQ(rig->DialogCount(), 0u);
            EXPECT_FALSE(rig->Paused());
            if (call) {
                EXPECT_TRUE(call->IsCompleted());
            }
            return;
        }
        for (const Answer& answer : row.answers) {
            SCOPED_TRACE("press " + std::to_string(answer.press));
            // The answer before may have ended on the title, and the dialog depends on the scene
            // that is current when it is filled.
            ASSERT_TRUE(rig->GoTo(row.scene));
            Reachability::Reset();
            // Drops what the scene change and earlier answers left behind, so the comparisons
            // below see only this answer's effects.
            rig->TakeReactions();
            rig->TakeLoads();
            // Dialogs are numbered as they are added, so the count before the failure is the index
            // of the dialog it opens.
            const std::size_t before = rig->DialogCount();
            auto call = Provoke(row);
            ASSERT_TRUE(rig->WaitForDialog(before)) << "no dialog";
            const auto view = rig->ViewOf(before);
            EXPECT_EQ(view->layer, LayerType::System);
            EXPECT_EQ(view->title, row.title);
            EXPECT_EQ(view->body, row.body);
            EXPECT_EQ(view->labels, row.labels);
            EXPECT_EQ(view->positive, row.positive);
            EXPECT_TRUE(rig->Paused());
            // The dialog alone must set nothing off: no queue cleared, no scene requested, until
            // it is answered.
            EXPECT_TRUE(rig->TakeReactions().empty());

            // Before the press, because リトライ sends the waiting call again and would otherwise only
            // meet the same failure.
            if (row.produce == Produce::Offline) Reachability::Reset();
            ASSERT_TRUE(rig->Press(answer.press));
            // Taken straight after the press, before any further frame: the reactions belong to
            // the press itself, while the scene loads are checked only once the scene has settled.
            EXPECT_EQ(rig->TakeReactions(), answer.reactions);
            EXPECT_FALSE(rig->Paused());
            EXPECT_TRUE(rig->Settle(answer.after));
            EXPECT_EQ(rig->TakeLoads(), answer.loads);
            // Nothing more may follow while the scene settles, such as a second request for the
            // title.
            EXPECT_TRUE(rig->TakeReactions().empty());
            if (call) {
                // Whichever way the dialog is answered, the caller hears back: the call is sent
                // again or ended by the clear.
                EXPECT_TRUE(rig->clock.PumpUntil([&] { return call->IsCompleted(); }, 20));
            }
        }
    }

    std::unique_ptr<Tools::ErrorDialogRig> rig;
};

// The id picks the dialog. The message appears only for some ids: "AccountSuspended" shows it,
// while the maintenance ids and unknown ids show a fixed text.
std::string Detail(const std::string& id, const std::string& message) { return LocalServer::ErrorDetail(id, message); }

// Rows name only what they need; g++ 12 warns about the members a designated initializer leaves
// to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

const Lines toTitle{"clear", "paused false", "scene Title"};
// "force" is how the general errors ask for the title. Named cases such as a transferred account
// ask without it.
const Lines forceTitle{"clear", "paused false", "scene Title force"};
// The waiting calls are dropped before the pause is lifted. The other way round, they could go out
// in between.
const Lines clearOnly{"clear", "paused false"};

// ---- the controllable-error stream

class ControllableTest : public ProcessorTest, public ::testing::WithParamInterface<Row> {};

// Runs once per row; everything that differs between cases is in the row.
TEST_P(ControllableTest, TheDialogAndEachAnswer) { RunRow(GetParam()); }

// The id in the detail decides, not the status code. It is compared exactly: "commonerror" gets
// the general text where "CommonError" shows the server's message. On the title "CommonError" only
// clears, since the title is already there, while a suspended device loads the title anew. Full
// maintenance leads to the title whichever way it is answered; partial maintenance stays on the
// scene.
const Row controllableRows[] = {
    {.name = "Transferred", .produce = Produce::Scripted, .status = grpc::StatusCode::FAILED_PRECONDITION,
     .detail = Detail("AccountAlreadyTransferred", "引き継ぎ済みのアカウントです"), .title = "エラー",
     .body = "引き継ぎ済みのアカウントです", .labels = {"OK"}, .positive = {true},
     .answers = {{0, toTitle, SceneType::Title, {"Title"}}, {-1, toTitle, SceneType::Title, {"Title"}}}},
    {.name = "SignUpRate", .produce = Produce::Scripted, .status = grpc::StatusCode::RESOURCE_EXHAUSTED,
     .detail = Detail("AccountExceedSignUpRate", "しばらくお待ちください"), .title = "エラー",
     .body = "しばらくお待ちください", .labels = {"OK"}, .positive = {true},
     .answers = {{0, toTitle, SceneType::Title, {"Title"}}}},
    {.name = "AccountSuspended", .produce = Produce::Scripted, .status = grpc::StatusCode::PERMISSION_DENIED,
     .detail = Detail("AccountSuspended", "アカウントが停止されています"), .title = "エラー",
     .body = "アカウントが停止されています", .labels = {"サポート"}, .positive = {true},
     .answers = {{0, {"clear", "paused false", "inquiry", "scene Title"}, SceneType::Title, {"Title"}},
                 {-1, {"clear", "paused false", "inquiry", "scene Title"}, SceneType::Title, {"Title"}}}},
    {.name = "DeviceSuspendedOnTheTitle", .produce = Produce::Scripted, .status = grpc::StatusCode::PERMISSION_DENIED,
     .detail = Detail("DeviceSuspended", "端末が停止されています"), .scene = SceneType::Title, .title = "エラー",
     .body = "端末が停止されています", .labels = {"サポート"}, .positive = {true},
     // The title scene loads again even though it is current.
     .answers = {{0, {"clear", "paused false", "inquiry", "scene Title"}, SceneType::Title, {"Title"}}}},
    {.name = "PartMaintenance", .produce = Produce::Scripted, .status = grpc::StatusCode::UNAVAILABLE,
     .detail = Detail("PartMaintenance", "一部メンテナンス中"), .title = "メンテナンス中",
     .body = "完了予定など詳しい情報は\n公式Xからご確認ください", .labels = {"公式Xへ", "閉じる"},
     .positive = {true, true},
     .answers = {{0, {"clear", "paused false", "url " + officialX}, SceneType::Home, {}},
                 {1, clearOnly, SceneType::Home, {}},
                 {-1, clearOnly, SceneType::Home, {}}}},
    {.name = "FullMaintenance", .produce = Produce::Scripted, .status = grpc::StatusCode::UNAVAILABLE,
     .detail = Detail("FullMaintenance", "メンテナンス中"), .title = "メンテナンス中",
     .body = "完了予定など詳しい情報は\n公式Xからご確認ください", .labels = {"公式Xへ", "閉じる"},
     .positive = {true, true},
     .answers = {{0, {"clear", "paused false", "scene Title maintenance_check=true", "url " + officialX},
                  SceneType::Title, {"Title maintenance_check=true"}},
                 {1, {"clear", "paused false", "scene Title maintenance_check=true"}, SceneType::Title,
                  {"Title maintenance_check=true"}},
                 {-1, {"clear", "paused false", "scene Title maintenance_check=true"}, SceneType::Title,
                  {"Title maintenance_check=true"}}}},
    {.name = "CommonError", .produce = Produce::Scripted, .status = grpc::StatusCode::INVALID_ARGUMENT,
     .detail = Detail("CommonError", "入力内容を確認してください"), .title = "エラー",
     .body = "入力内容を確認してください", .labels = {"OK"}, .positive = {true},
     .answers = {{0, forceTitle, SceneType::Title, {"Title"}}, {-1, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "CommonErrorOnTheTitle", .produce = Produce::Scripted, .status = grpc::StatusCode::INVALID_ARGUMENT,
     .detail = Detail("CommonError", "入力内容を確認してください"), .scene = SceneType::Title, .title = "エラー",
     .body = "入力内容を確認してください", .labels = {"OK"}, .positive = {true},
     .answers = {{0, clearOnly, SceneType::Title, {}}}},
    {.name = "UnknownId", .produce = Produce::Scripted, .status = grpc::StatusCode::NOT_FOUND,
     .detail = Detail("ItemNotFound", "アイテムがありません"), .title = "エラー", .body = "予期せぬエラーが発生しました",
     .labels = {"OK"}, .positive = {true}, .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    // Without the retry flag a failure without a readable detail is a controllable one.
    {.name = "EmptyDetail", .produce = Produce::Scripted, .status = grpc::StatusCode::INTERNAL, .detail = "",
     .flags = RequestFlag::Loading, .title = "エラー", .body = "予期せぬエラーが発生しました", .labels = {"OK"},
     .positive = {true}, .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "DetailNotJson", .produce = Produce::Scripted, .status = grpc::StatusCode::INTERNAL,
     .detail = "upstream broke <html>", .flags = RequestFlag::Loading, .title = "エラー",
     .body = "予期せぬエラーが発生しました", .labels = {"OK"}, .positive = {true},
     .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    // Expired tokens are the RPC core's: no dialog and no pause.
    {.name = "TokenExpire", .produce = Produce::Scripted, .status = grpc::StatusCode::FAILED_PRECONDITION,
     .detail = Detail("RequireRefreshAccessToken", "")},
    {.name = "CaseMatters", .produce = Produce::Scripted, .status = grpc::StatusCode::FAILED_PRECONDITION,
     .detail = Detail("commonerror", "小文字"), .title = "エラー", .body = "予期せぬエラーが発生しました",
     .labels = {"OK"}, .positive = {true}, .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
};

// The row's name becomes part of the test's name, so it must be unique within the table and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Server, ControllableTest, ::testing::ValuesIn(controllableRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// ---- the system-error stream

class SystemTest : public ProcessorTest, public ::testing::WithParamInterface<Row> {};

TEST_P(SystemTest, TheDialogAndEachAnswer) { RunRow(GetParam()); }

// Failures of the connection rather than answers with a meaning. An INTERNAL status with an empty
// detail lands here under the default flags, but in the table above under Loading alone. Only
// OfflineRetryable offers リトライ; its reactions hold no "clear", because the waiting call must
// survive to be sent again. A cancelled request opens nothing.
const Row systemRows[] = {
    {.name = "OfflineRetryable", .produce = Produce::Offline, .title = "エラー",
     .body = "インターネットに接続されていません", .labels = {"リトライ", "キャンセル"}, .positive = {true, false},
     .answers = {{0, {"paused false", "resume 0"}, SceneType::Home, {}},
                 {1, forceTitle, SceneType::Title, {"Title"}},
                 {-1, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "OfflineNotRetryable", .produce = Produce::Constructed, .code = "network_not_reachable", .title = "エラー",
     .body = "インターネットに接続されていません", .labels = {"OK"}, .positive = {true},
     .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "RetryError", .produce = Produce::Constructed, .code = "grpc_retry_err", .retryable = true,
     .title = "エラー", .body = "リトライできません", .labels = {"OK"}, .positive = {true},
     .answers = {{0, forceTitle, SceneType::Title, {"Title"}}, {-1, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "PastTheDeadline", .produce = Produce::Held, .title = "エラー", .body = "ネットワークエラー",
     .labels = {"OK"}, .positive = {true}, .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "ServerStopped", .produce = Produce::Stopped, .title = "エラー", .body = "ネットワークエラー",
     .labels = {"OK"}, .positive = {true},
     .answers = {{0, forceTitle, SceneType::Title, {"Title"}}, {-1, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "EmptyDetailRetryable", .produce = Produce::Scripted, .status = grpc::StatusCode::INTERNAL, .detail = "",
     .title = "エラー", .body = "ネットワークエラー", .labels = {"OK"}, .positive = {true},
     .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    {.name = "DetailNotJsonRetryable", .produce = Produce::Scripted, .status = grpc::StatusCode::INTERNAL,
     .detail = "{\"id\": truncated", .title = "エラー", .body = "ネットワークエラー", .labels = {"OK"},
     .positive = {true}, .answers = {{0, forceTitle, SceneType::Title, {"Title"}}}},
    // On the title the official X page comes first; the title stays either way.
    {.name = "ServerStoppedOnTheTitle", .produce = Produce::Stopped, .scene = SceneType::Title, .title = "エラー",
     .body = "ネットワークエラー", .labels = {"公式Xへ", "OK"}, .positive = {true, true},
     .answers = {{0, {"clear", "paused false", "url " + officialX}, SceneType::Title, {}},
                 {1, clearOnly, SceneType::Title, {}},
                 {-1, clearOnly, SceneType::Title, {}}}},
    {.name = "Cancelled", .produce = Produce::Constructed, .code = "request_cancelled"},
};

// The same form as for the other table; both may use the instantiation name Server because the
// suites differ.
INSTANTIATE_TEST_SUITE_P(Server, SystemTest, ::testing::ValuesIn(systemRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// ---- queue behaviour

TEST_F(ProcessorTest, RetryAfterNoNetworkSendsTheSameCallOnceAndCancelDropsIt) {
    MakeRig();
    Reachability::Set(NetworkReachability::NotReachable);
    auto call = Echo("again");
    ASSERT_TRUE(rig->WaitForDialog(0));
    // The offline call has not been sent, so the single echo counted further down is the retry's
    // own.
    EXPECT_EQ(EchoesReceived("again"), 0u);
    // The network returns before the press, or the retry would open the same dialog again.
    Reachability::Reset();
    ASSERT_TRUE(rig->Press(0));
    ASSERT_TRUE(rig->clock.PumpUntil([&] { return call.IsCompleted(); }, 20));
    EXPECT_FALSE(call.Result().HasError());
    EXPECT_EQ(call.Result().Result->msg(), "again");
    // The call ends with its own answer and the server saw it once: it was kept and sent, not sent
    // twice.
    EXPECT_EQ(EchoesReceived("again"), 1u);

    // キャンセル drops the waiting call: its caller hears of the clear, and nothing is sent.
    Reachability::Set(NetworkReachability::NotReachable);
    auto dropped = Echo("dropped");
    ASSERT_TRUE(rig->WaitForDialog(1));
    Reachability::Reset();
    // Index 1 is キャンセル. The caller is answered within the press, with no pumping between, as the
    // next check requires.
    ASSERT_TRUE(rig->Press(1));
    ASSERT_TRUE(dropped.IsCompleted());
    ASSERT_TRUE(dropped.Result().HasError());
    EXPECT_EQ(dropped.Result().Error->MessageCode(), "request_cancelled");
    // Time for a call wrongly kept to go out; the server is reachable again, so it would arrive
    // and be counted.
    rig->Frames(30);
    EXPECT_EQ(EchoesReceived("dropped"), 0u);
}

TEST_F(ProcessorTest, CallsMadeWhileACallErrorIsShownWaitAndTheClearAnswersThem) {
    MakeRig();
    // One scripted failure, used up by "failing". Were "waiting" sent at all, the server would
    // answer it normally.
    rig->server.rpcScript().Enqueue(echoPath, LocalServer::ErrorOutcome(grpc::StatusCode::INVALID_ARGUMENT, "CommonError", "だめ"));
    auto failing = Echo("failing");
    PumpUntilAnswered(failing, 0);
    ASSERT_TRUE(rig->WaitForDialog(0));
    auto waiting = Echo("waiting");
    // The condition never holds, so this simply lets 0.3 seconds of network time pass, in which a
    // call that ignored the pause would reach the server.
    rig->clock.PumpUntil([] { return false; }, 0.3);
    rig->Frames(5);
    EXPECT_EQ(EchoesReceived("waiting"), 0u);
    EXPECT_FALSE(waiting.IsCompleted());
    ASSERT_TRUE(rig->Press(0));
    // The clear answers the waiting call with an error instead of sending it: its caller gets
    // "request_cancelled" although its own request never failed.
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.Result().Error->MessageCode(), "request_cancelled");
    EXPECT_EQ(EchoesReceived("waiting"), 0u);
}

TEST_F(ProcessorTest, TwoStackedSystemErrorsEachHaveTheirDialogAndTheTopAnswerLiftsThePause) {
    MakeRig();
    const auto error = std::make_shared<const GrpcClientException>(
        std::make_shared<const GrpcClientException::Param>(3, "SandboxServiceRpcClient.Echo",
                                                           Brivel::Net::StatusCode::Unavailable, "grpc_unknown_err", "down"));
    rig->processor->OnNetworkSystemError(error);
    // The very same error reported twice still opens two dialogs; nothing merges them.
    rig->processor->OnNetworkSystemError(error);
    rig->Frames(10);
    ASSERT_EQ(rig->DialogCount(), 2u);
    ASSERT_NE(rig->DialogAt(0), nullptr);
    ASSERT_NE(rig->DialogAt(1), nullptr);
    // The newer dialog lies on top, and Press answers that one, so the first press below goes to
    // dialog 1 and the second to dialog 0.
    EXPECT_EQ(rig->TopOpenDialog(), rig->DialogAt(1));
    EXPECT_TRUE(rig->Paused());

    ASSERT_TRUE(rig->Press(0));
    EXPECT_EQ(rig->TakeReactions(), forceTitle);
    // The pause is a single state, not a count per dialog: one answer lifts it although two errors
    // raised it.
    EXPECT_FALSE(rig->Paused());
    // The lower dialog is still open, yet calls go out again.
    ASSERT_FALSE(rig->DialogAt(0)->Closed());
    auto call = Echo("meanwhile");
    ASSERT_TRUE(rig->clock.PumpUntil([&] { return call.IsCompleted(); }, 20));
    EXPECT_FALSE(call.Result().HasError());

    ASSERT_TRUE(rig->Press(0));
    // Already on the way to the title: the request waits or is dropped, the title loads once.
    EXPECT_EQ(rig->TakeReactions(), forceTitle);
    EXPECT_TRUE(rig->Settle(SceneType::Title));
    // Two forced requests for the title, yet one load: the second comes while the first is still
    // under way.
    EXPECT_EQ(rig->TakeLoads(), Lines{"Title"});
}

TEST_F(ProcessorTest, FullMaintenanceLearntOtherwiseShowsTheMaintenanceDialog) {
    MakeRig();
    // No call failed here, yet the dialog and pause are those of a "FullMaintenance" answer.
    rig->processor->OnFullMaintenance();
    ASSERT_TRUE(rig->WaitForDialog(0));
    EXPECT_EQ(rig->ViewOf(0)->title, "メンテナンス中");
    EXPECT_TRUE(rig->Paused());
    // Index 1 is 閉じる, so the title is asked for with the maintenance check, but the official X
    // page is not opened.
    ASSERT_TRUE(rig->Press(1));
    EXPECT_EQ(rig->TakeReactions(), (Lines{"clear", "paused false", "scene Title maintenance_check=true"}));
}

// ---- task exceptions and content errors

TEST_F(ProcessorTest, ATaskExceptionShowsASystemErrorWithoutItsTextAndWithoutPausing) {
    // Both scenes and both ways to answer, each of the four on a rig of its own. The outcome is
    // the same throughout: even on the title, the title loads again.
    for (SceneType scene : {SceneType::Home, SceneType::Title}) {
        for (std::int32_t press : {0, -1}) {
            SCOPED_TRACE(Engine::Enums::ToString(scene) + " " + std::to_string(press));
            MakeRig(scene);
            rig->processor->OnUnobservedTaskException(std::make_exception_ptr(std::runtime_error("secret detail")));
            ASSERT_TRUE(rig->WaitForDialog(0));
            const auto view = rig->ViewOf(0);
            EXPECT_EQ(view->title, "エラー");
            EXPECT_EQ(view->body, "システムエラー");
            EXPECT_EQ(view->labels, Lines{"OK"});
            EXPECT_FALSE(rig->Paused());
            ASSERT_TRUE(rig->Press(press));
            // Neither "clear" nor "paused false", since the error never paused the calls, and the
            // title is asked for without force.
            EXPECT_EQ(rig->TakeReactions(), Lines{"scene Title"});
            EXPECT_TRUE(rig->Settle(SceneType::Title));
            EXPECT_EQ(rig->TakeLoads(), Lines{"Title"});
        }
    }
}

// Shared by the content-error tests. They differ only in reachability and scene, which decide
// whether a dialog opens and how it ends.
const Brivel::Asset::LoadException contentError(Brivel::Asset::ErrorType::DownloadError, "item/1", 0);

TEST_F(ProcessorTest, AContentErrorWithAnyNetworkOpensNothing) {
    MakeRig();
    for (NetworkReachability reach :
         {NetworkReachability::ReachableViaCarrierDataNetwork, NetworkReachability::ReachableViaLocalAreaNetwork}) {
        // Either kind of connection is enough to keep the error silent; only NotReachable opens
        // the dialog.
        Reachability::Set(reach);
        rig->processor->OnAssetLoadError(contentError);
        rig->Frames(30);
        EXPECT_EQ(rig->DialogCount(), 0u);
    }
}

TEST_F(ProcessorTest, AContentErrorOfflineGoesToTheTitleOnItsButtonWithoutPausing) {
    MakeRig();
    Reachability::Set(NetworkReachability::NotReachable);
    rig->processor->OnAssetLoadError(contentError);
    ASSERT_TRUE(rig->WaitForDialog(0));
    const auto view = rig->ViewOf(0);
    EXPECT_EQ(view->title, "エラー");
    // Not the text an offline call gets, which speaks of インターネット; content errors have a wording of
    // their own.
    EXPECT_EQ(view->body, "ネットワークに接続されていません");
    EXPECT_EQ(view->labels, Lines{"OK"});
    EXPECT_FALSE(rig->Paused());
    ASSERT_TRUE(rig->Press(0));
    // As with task exceptions the calls are left alone: no clear, no pause to lift, and the title
    // without force.
    EXPECT_EQ(rig->TakeReactions(), Lines{"scene Title"});
    EXPECT_TRUE(rig->Settle(SceneType::Title));
    EXPECT_EQ(rig->TakeLoads(), Lines{"Title"});
}

TEST_F(ProcessorTest, AContentErrorDialogClosesItselfWhenTheTitleBecomesCurrent) {
    MakeRig();
    Reachability::Set(NetworkReachability::NotReachable);
    rig->processor->OnAssetLoadError(contentError);
    ASSERT_TRUE(rig->WaitForDialog(0));
    // On Home the dialog must stay open by itself; only the title becoming current may close it
    // without a press.
    rig->Frames(30);
    EXPECT_FALSE(rig->DialogAt(0)->Closed());
    EXPECT_TRUE(rig->TakeReactions().empty());

    // Another road to the title: the dialog goes as the title becomes current, and its own
    // request for the title is the one already under way.
    rig->switcher->LoadScene(SceneType::Title);
    EXPECT_TRUE(rig->Settle(SceneType::Title));
    // Closing counts as an answer, so a request for the title follows "closed". It comes while
    // that scene is already being loaded, hence the single load below.
    EXPECT_EQ(rig->TakeReactions(), (Lines{"closed", "scene Title"}));
    EXPECT_EQ(rig->TakeLoads(), Lines{"Title"});
    EXPECT_EQ(rig->DialogAt(0), nullptr);

    // The watch ended with the dialog: later visits to the title close nothing.
    ASSERT_TRUE(rig->GoTo(SceneType::Home));
    ASSERT_TRUE(rig->GoTo(SceneType::Title));
    EXPECT_TRUE(rig->TakeReactions().empty());
}

// The watch also looks at the scene already current, not just at later changes, so on the title
// the dialog opens and closes with no press.
TEST_F(ProcessorTest, AContentErrorDialogOnTheTitleClosesAtOnce) {
    MakeRig(SceneType::Title);
    Reachability::Set(NetworkReachability::NotReachable);
    rig->processor->OnAssetLoadError(contentError);
    ASSERT_TRUE(rig->WaitForDialog(0));
    EXPECT_EQ(rig->ViewOf(0)->body, "ネットワークに接続されていません");
    // Its closing is an answer like the back key's: the title scene loads again.
    EXPECT_EQ(rig->TakeReactions(), (Lines{"closed", "scene Title"}));
    rig->Frames(10);  // past its fade out
    EXPECT_EQ(rig->DialogAt(0), nullptr);
}

TEST_F(ProcessorTest, TheCurrentSceneIsReadWhenTheDialogIsFilled) {
    MakeRig(SceneType::Title);
    const auto error = std::make_shared<const GrpcClientException>(std::make_shared<const GrpcClientException::Param>(
        4, "SandboxServiceRpcClient.Echo", Brivel::Net::StatusCode::Unavailable, "grpc_unknown_err", "down"));
    rig->processor->OnNetworkSystemError(error);
    ASSERT_TRUE(rig->WaitForDialog(0));
    // Filled on the title, so it has two buttons. The same error on Home would offer OK alone.
    EXPECT_EQ(rig->ViewOf(0)->labels, (Lines{"公式Xへ", "OK"}));
    // Leaving the title meanwhile changes neither the buttons nor what 0 means.
    ASSERT_TRUE(rig->GoTo(SceneType::Home));
    ASSERT_TRUE(rig->Press(0));
    // Button 0 keeps its meaning from when the dialog was filled and opens the official X page.
    // Whether to go to the title is decided at the press: Home is current by then, so the forced
    // request is added, which the title rows do not have.
    EXPECT_EQ(rig->TakeReactions(), (Lines{"clear", "paused false", "scene Title force", "url " + officialX}));
}

// ---- lifetime

TEST_F(ProcessorTest, AfterDisposeOpenDialogsAnswerNothingAndNewErrorsOpenNone) {
    MakeRig();
    int inquiries = 0;
    // Subscribed directly, besides the rig's record of reactions, so that an inquiry slipping out
    // after Dispose is seen at its source.
    rig->processor->InquiryObservable().Subscribe([&](Engine::Rx::Unit) { ++inquiries; });
    rig->processor->OnNetworkControllableError(std::make_shared<const GrpcClientException>(
        std::make_shared<const GrpcClientException::Param>(1, "r", Brivel::Net::StatusCode::Unknown, "AccountSuspended", "m")));
    ASSERT_TRUE(rig->WaitForDialog(0));
    // Disposed while the dialog is open. The dialog itself stays and can still be pressed, but its
    // answer no longer clears, resumes or changes the scene.
    rig->processor->Dispose();
    ASSERT_TRUE(rig->Press(0));
    EXPECT_EQ(rig->TakeReactions(), Lines{});
    EXPECT_EQ(inquiries, 0);
    rig->processor->OnUnobservedTaskException({});
    rig->Frames(30);
    // Still the one dialog from before Dispose; the exception reported afterwards added none.
    EXPECT_EQ(rig->DialogCount(), 1u);
}

TEST_F(ProcessorTest, DestroyedWhileItsDialogOpensNoDialogStaysAndNothingFollows) {
    MakeRig();
    rig->processor->OnNetworkSystemError(std::make_shared<const GrpcClientException>(std::make_shared<const GrpcClientException::Param>(
        1, "r", Brivel::Net::StatusCode::Unavailable, "grpc_unknown_err", "down")));
    // Destroyed before a single frame has run, so the dialog is still on its way. The frames that
    // follow must not reach the dead processor through it.
    rig->processor.reset();
    rig->Frames(30);
    EXPECT_EQ(rig->TopOpenDialog(), nullptr);
    // The dialog may report its own closing, but no clear, pause change or scene request may come
    // after it.
    for (const std::string& reaction : rig->TakeReactions()) EXPECT_EQ(reaction, "closed");
}

TEST_F(ProcessorTest, ANullErrorIsIgnored) {
    MakeRig();
    rig->processor->OnNetworkControllableError(nullptr);
    rig->processor->OnNetworkSystemError(nullptr);
    rig->Frames(30);
    EXPECT_EQ(rig->DialogCount(), 0u);
    // A null error must not pause the calls either: with no dialog to answer, nothing would lift
    // the pause again.
    EXPECT_FALSE(rig->Paused());
}

}  // namespace
}  // namespace ApplicationErrorProcessorTest
