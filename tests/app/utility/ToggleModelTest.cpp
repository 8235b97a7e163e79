/*
 * Drives ToggleModel with taps, quiet state changes and hand-made replies, and checks what it
 * shows, sends and calls back. The fixture's request functions record each call and return an open
 * task, so a test decides when and how a request ends. In immediate mode a tap shows the new value
 * at once and a failure reverts it; in confirmed mode the value waits for success. Three logs are
 * compared: published values in `seen`, request directions, and callback texts in `events`. The
 * checks follow directly after an answer is set, so they rely on the model handling it inside that
 * call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/utility/ToggleModel.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/net/GrpcClientException.h"
#include "framework/net/RpcResult.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Brivel::Net::GrpcClientException;
using Brivel::Net::RpcResult;
using Brivel::Net::StatusCode;

// A like or follow reply: `ok` false is a refusal in the reply's own result code.
struct Reply {
    bool ok = true;
};

using Model = ToggleModel<Reply, Reply>;

// One request the model sent; the test answers it when it likes.
struct Request {
    // Tells which of the two request functions was called, "on" or "off".
    std::string direction;
    // The token the model passed in, kept so that a test can see whether a later tap cancelled it.
    Engine::CancellationToken token;
    Engine::TaskCompletionSource<RpcResult<Reply>> reply;
};

class ToggleModelTest : public testing::Test {
protected:
    // Builds a request function that leaves its task open. Requests are held by shared pointer, so
    // they stay where they are when the vector grows. The function keeps `this` and must not be
    // called after the fixture is gone.
    Model::RpcFunc<Reply> Func(std::string direction) {
        return [this, direction](Engine::CancellationToken token) {
            auto request = std::make_shared<Request>();
            request->direction = direction;
            request->token = token;
            requests.push_back(request);
            return request->reply.GetTask();
        };
    }

    // A null reply stands for a call that ended without one, by error or cancellation; "refused"
    // is a reply that arrived with `ok` false.
    static std::string Describe(const std::shared_ptr<Reply>& reply) {
        if (!reply) return "null";
        return reply->ok ? "ok" : "refused";
    }

    std::unique_ptr<Model> Make(bool initial, bool immediate) {
        // The arguments come in pairs, on before off: request functions, success tests on the
        // reply, failure callbacks, success callbacks. Last comes the mode.
        auto model = std::make_unique<Model>(
            initial, Func("on"), Func("off"), [](const std::shared_ptr<Reply>& r) { return r->ok; },
            [](const std::shared_ptr<Reply>& r) { return r->ok; },
            [this](const std::shared_ptr<Reply>& r) { events.push_back("on failed " + Describe(r)); },
            [this](const std::shared_ptr<Reply>& r) { events.push_back("off failed " + Describe(r)); },
            [this] { events.push_back("on succeeded"); }, [this] { events.push_back("off succeeded"); }, immediate);
        // Subscribing at once makes the initial value the first entry of `seen`.
        Watch(*model);
        return model;
    }

    void Watch(const IToggleModel& model) {
        // The subscription is held by the fixture, not the model, so values published after the
        // model is gone are still recorded.
        model.IsOn().Subscribe([this](bool value) { seen.push_back(value); }).AddTo(subscriptions);
    }

    std::vector<std::string> Directions() const {
        std::vector<std::string> directions;
        for (const auto& request : requests) directions.push_back(request->direction);
        return directions;
    }

    // The call itself worked in both cases; with `ok` false it is the model's success test that
    // turns the reply into a failure.
    static RpcResult<Reply> Success(bool ok) { return RpcResult<Reply>(std::make_shared<Reply>(Reply{ok}), {}, {}); }
    // Carries an exception and no reply, which is why failure callbacks get null.
    static RpcResult<Reply> Failure(StatusCode status) {
        return RpcResult<Reply>(std::make_shared<const GrpcClientException>(
            std::make_shared<const GrpcClientException::Param>(1, "UserServiceRpcClient.Follow", status, "system_err",
                                                               "error")));
    }

    Engine::TestClock clock;
    std::vector<std::string> events;
    std::vector<bool> seen;
    Engine::CompositeDisposable subscriptions;
    // Last, so that it goes first: requests still open then end cancelled and report to the above.
    std::vector<std::shared_ptr<Request>> requests;
};

// A tap sequence and its answers: "on" / "off" are taps, "quiet on" / "quiet off" set the state
// from server data, "ok N", "refuse N", "error N" and "abandon N" answer the N-th request (from 1)
// with a success, a refusal in the reply, a call error, or a dropped request.
struct TapCase {
    const char* name;
    bool immediate;
    bool initial;
    std::vector<std::string> steps;
    // Every value published, beginning with the initial one.
    std::vector<bool> seen;
    std::vector<std::string> requests;
    std::vector<std::string> events;
};

// Makes gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class ToggleModelTapTest : public ToggleModelTest, public testing::WithParamInterface<TapCase> {
protected:
    void Run(Model& model, const std::string& step) {
        const auto space = step.find(' ');
        // A step without a space leaves `space` at npos, and substr then returns the whole step.
        const std::string verb = step.substr(0, space);
        // Plain taps carry no number and must leave here, before the code below parses one.
        if (step == "on" || step == "off") return model.SetIsOn(step == "on");
        if (verb == "quiet") return model.SetIsOnWithoutNotify(step.substr(space + 1) == "on");
        // Steps count requests from 1, the vector from 0. A step that answers a request the model
        // did not send makes at() throw, which fails the case.
        auto& request = *requests.at(std::stoul(step.substr(space + 1)) - 1);
        if (verb == "ok") request.reply.SetResult(Success(true));
        if (verb == "refuse") request.reply.SetResult(Success(false));
        if (verb == "error") request.reply.SetResult(Failure(StatusCode::Unavailable));
        // Ends the task as cancelled, with no result at all.
        if (verb == "abandon") request.reply.SetCanceled();
    }
};

TEST_P(ToggleModelTapTest, ShowsSendsAndCallsBack) {
    const TapCase& c = GetParam();
    auto model = Make(c.initial, c.immediate);
    // All steps run before anything is compared, so each log must match in full and in order, and
    // an extra value, request or callback fails the case.
    for (const auto& step : c.steps) Run(*model, step);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(Directions(), c.requests);
    EXPECT_EQ(events, c.events);
}

// Columns: name, immediate, initial, steps, seen, requests, events. In immediate mode an opposite
// tap during a request shows the old value again but sends nothing, so "on", "off" leaves one "on"
// request. In confirmed mode further taps during a request are dropped whatever their direction. A
// success does not put the value back after a quiet change in immediate mode: "on", "quiet off",
// "ok 1" ends at false. In confirmed mode it sets true, which is not published again if already
// shown.
const TapCase tapCases[] = {
    // immediate
    {"ImmediateSameValue", true, false, {"off"}, {false}, {}, {}},
    {"ImmediateOn", true, false, {"on"}, {false, true}, {"on"}, {}},
    {"ImmediateOnSucceeds", true, false, {"on", "ok 1"}, {false, true}, {"on"}, {"on succeeded"}},
    {"ImmediateOnFails", true, false, {"on", "error 1"}, {false, true, false}, {"on"}, {"on failed null"}},
    {"ImmediateOnRefused", true, false, {"on", "refuse 1"}, {false, true, false}, {"on"}, {"on failed refused"}},
    {"ImmediateOnAbandoned", true, false, {"on", "abandon 1"}, {false, true, false}, {"on"}, {"on failed null"}},
    {"ImmediateOffFails", true, true, {"off", "error 1"}, {true, false, true}, {"off"}, {"off failed null"}},
    {"ImmediateOnOnAgain", true, false, {"on", "on"}, {false, true}, {"on"}, {}},
    // The opposite tap cancels the request; its late success counts as a failure, whose revert
    // finds the state already shown.
    {"ImmediateOnThenOff", true, false, {"on", "off", "ok 1"}, {false, true, false}, {"on"}, {"on failed ok"}},
    // A third tap starts a new request; the cancelled one ends without a say.
    {"ImmediateOnOffOn", true, false, {"on", "off", "on", "ok 1", "ok 2"}, {false, true, false, true}, {"on", "on"},
     {"on succeeded"}},
    {"ImmediateOnOffOnOldFailsNewFails", true, false, {"on", "off", "on", "error 1", "error 2"},
     {false, true, false, true, false}, {"on", "on"}, {"on failed null"}},
    {"ImmediateOnOffOnNewEndsFirst", true, false, {"on", "off", "on", "ok 2", "error 1"},
     {false, true, false, true}, {"on", "on"}, {"on succeeded"}},
    {"ImmediateBackAndForth", true, false, {"on", "ok 1", "off", "ok 2"}, {false, true, false}, {"on", "off"},
     {"on succeeded", "off succeeded"}},
    // confirmed
    {"ConfirmedSameValue", false, true, {"on"}, {true}, {}, {}},
    {"ConfirmedOn", false, false, {"on"}, {false}, {"on"}, {}},
    {"ConfirmedOnSucceeds", false, false, {"on", "ok 1"}, {false, true}, {"on"}, {"on succeeded"}},
    {"ConfirmedOnFails", false, false, {"on", "error 1"}, {false}, {"on"}, {"on failed null"}},
    {"ConfirmedOnRefused", false, false, {"on", "refuse 1"}, {false}, {"on"}, {"on failed refused"}},
    {"ConfirmedExtraTapsIgnored", false, false, {"on", "on", "off", "on", "ok 1"}, {false, true}, {"on"},
     {"on succeeded"}},
    {"ConfirmedBackAndForth", false, false, {"on", "ok 1", "off", "ok 2"}, {false, true, false}, {"on", "off"},
     {"on succeeded", "off succeeded"}},
    // Server data shown meanwhile leaves the request alone.
    {"ConfirmedQuietDuringRequest", false, false, {"on", "quiet on", "ok 1"}, {false, true}, {"on"},
     {"on succeeded"}},
    {"ImmediateQuietDuringRequest", true, false, {"on", "quiet off", "ok 1"}, {false, true, false}, {"on"},
     {"on succeeded"}},
};

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Taps, ToggleModelTapTest, testing::ValuesIn(tapCases),
                         [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(ToggleModelTest, TheOppositeTapCancelsTheRequestsToken) {
    auto model = Make(false, true);
    model->SetIsOn(true);
    ASSERT_EQ(requests.size(), 1u);
    // The first tap alone must leave the token uncancelled, or the check after the second tap
    // would prove nothing.
    EXPECT_FALSE(requests[0]->token.IsCancellationRequested());
    model->SetIsOn(false);
    EXPECT_TRUE(requests[0]->token.IsCancellationRequested());

    // After the cancelled request has ended, a tap sends a fresh one.
    requests[0]->reply.SetResult(Failure(StatusCode::Cancelled));
    // The new request needs a token of its own, since a cancelled token stays cancelled.
    model->SetIsOn(true);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1]->token.IsCancellationRequested());
}

TEST_F(ToggleModelTest, QuietChangesPublishAndSendNothing) {
    auto model = Make(false, false);
    model->SetIsOnWithoutNotify(true);
    // Setting the value already shown publishes nothing, so `seen` gains a single true.
    model->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(requests.empty());

    // A new subscriber sees the current value at once.
    std::vector<bool> late;
    model->IsOn().Subscribe([&](bool value) { late.push_back(value); }).AddTo(subscriptions);
    EXPECT_EQ(late, (std::vector<bool>{true}));
}

TEST_F(ToggleModelTest, AMissingRequestFunctionFailsInsideTheTap) {
    struct Case {
        bool immediate;
        std::vector<bool> seen;
    };
    // Immediate mode shows true and takes it back within the same tap; confirmed mode has shown
    // nothing, so there is nothing to revert.
    for (const auto& c : {Case{true, {false, true, false}}, Case{false, {false}}}) {
        seen.clear();
        events.clear();
        // The request function for "on" is null. The tap must end as an ordinary failure, with the
        // failure callback given a null reply.
        Model model(
            false, nullptr, Func("off"), nullptr, nullptr,
            [this](const std::shared_ptr<Reply>& r) { events.push_back("on failed " + Describe(r)); }, nullptr,
            nullptr, nullptr, c.immediate);
        Watch(model);
        model.SetIsOn(true);
        EXPECT_EQ(seen, c.seen) << "immediate " << c.immediate;
        EXPECT_EQ(events, (std::vector<std::string>{"on failed null"}));
        EXPECT_TRUE(requests.empty());
    }
}

TEST_F(ToggleModelTest, APreviewModelWithoutFunctionsNeverChanges) {
    // With every function null the callbacks are missing too, so each tap must fail without
    // calling any of them. In confirmed mode such a failure shows nothing, and `seen` keeps its
    // first entry.
    Model preview(false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    Watch(preview);
    preview.SetIsOn(true);
    preview.SetIsOn(false);
    preview.SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST_F(ToggleModelTest, ACompletedResultRunsTheWholeExchangeInsideTheTap) {
    int calls = 0;
    Model model(
        false,
        [&](Engine::CancellationToken) {
            ++calls;
            // The task is finished before the model gets it, so value and callback must both be
            // there when SetIsOn returns. No success test is given, and the reply then counts as a
            // success.
            return Engine::Tasks::FromResult(Success(true));
        },
        nullptr, nullptr, nullptr, nullptr, nullptr, [this] { events.push_back("on succeeded"); }, nullptr, false);
    Watch(model);
    model.SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(events, (std::vector<std::string>{"on succeeded"}));

    // The invoker is idle again: the next change in that direction sends again.
    model.SetIsOnWithoutNotify(false);
    // The quiet change back to false is needed first, as a tap on the value already shown sends
    // nothing.
    model.SetIsOn(true);
    EXPECT_EQ(calls, 2);
}

TEST_F(ToggleModelTest, ARequestOutstandingWhenTheOwnerGoesStillCompletes) {
    for (bool immediate : {false, true}) {
        seen.clear();
        events.clear();
        requests.clear();
        auto model = Make(false, immediate);
        model->SetIsOn(true);
        // Dropping the model must not drop the request: its answer still changes the value and
        // reaches the callbacks. What the request uses must therefore outlive the model.
        model.reset();
        ASSERT_EQ(requests.size(), 1u);
        if (immediate) {
            // The revert is published although the model is gone, so the value itself must live on
            // with the open request.
            requests[0]->reply.SetResult(Failure(StatusCode::Unavailable));
            EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
            EXPECT_EQ(events, (std::vector<std::string>{"on failed null"}));
        } else {
            requests[0]->reply.SetResult(Success(true));
            EXPECT_EQ(seen, (std::vector<bool>{false, true}));
            EXPECT_EQ(events, (std::vector<std::string>{"on succeeded"}));
        }
    }
}

TEST_F(ToggleModelTest, ACallbackMayDropTheModel) {
    std::unique_ptr<Model> model;
    // The success callback destroys the model that is calling it, as a screen might that closes on
    // success.
    model = std::make_unique<Model>(
        false, Func("on"), nullptr, nullptr, nullptr, nullptr, nullptr,
        [&] {
            model.reset();
            // This line still reads the closure's captures after the reset, so the running
            // callback must be kept alive independently of the model.
            events.push_back("dropped");
        },
        nullptr, false);
    Watch(*model);
    model->SetIsOn(true);
    requests[0]->reply.SetResult(Success(true));
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"dropped"}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ToggleModelTest, AThrowingRequestFunctionOrCallbackLeavesTheInvokerIdle) {
    // Exceptions from the functions below do not reach the tap; the captured log is where they can
    // be seen.
    Engine::Testing::LogCapture logs;
    int calls = 0;
    Model model(
        false,
        [&](Engine::CancellationToken) -> Engine::Task<RpcResult<Reply>> {
            // Throws directly from the call instead of returning a failed task. Later calls return
            // a finished success.
            if (++calls == 1) throw Engine::InvalidOperationException("no channel");
            return Engine::Tasks::FromResult(Success(true));
        },
        nullptr, nullptr, nullptr,
        [this](const std::shared_ptr<Reply>& r) { events.push_back("on failed " + Describe(r)); }, nullptr,
        [] { throw Engine::IOException("callback broke"); }, nullptr, true);
    Watch(model);

    model.SetIsOn(true);  // the request function throws: a failure, reverted
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(events, (std::vector<std::string>{"on failed null"}));
    EXPECT_TRUE(logs.Contains("no channel"));

    model.SetIsOn(true);  // sent again; the success callback throws, which is logged
    EXPECT_EQ(calls, 2);
    // The exception from the success callback does not undo the change: the last value stays true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(logs.Contains("callback broke"));

    model.SetIsOnWithoutNotify(false);
    model.SetIsOn(true);
    // A third call shows that the throwing callback did not leave the model waiting for a request
    // that has already ended.
    EXPECT_EQ(calls, 3);
}

TEST_F(ToggleModelTest, AThrowingFailureCallbackStillReverts) {
    Engine::Testing::LogCapture logs;
    // The refused reply leads to the failure callback, which throws. The value must still go back,
    // or the toggle would keep showing a state the server refused.
    Model model(
        false, Func("on"), nullptr, [](const std::shared_ptr<Reply>& r) { return r->ok; }, nullptr,
        [](const std::shared_ptr<Reply>&) { throw Engine::IOException("dialog broke"); }, nullptr, nullptr, nullptr,
        true);
    Watch(model);
    model.SetIsOn(true);
    // Nothing may escape from this call: the exception goes to the log and the revert has been
    // published when it returns.
    requests[0]->reply.SetResult(Success(false));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(logs.Contains("dialog broke"));
}

}  // namespace
}  // namespace Tamsine
