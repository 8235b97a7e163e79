#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/empty.pb.h>
#include <google/protobuf/unknown_field_set.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/ProtoMessage.h"
#include "framework/net/RequestIndexer.h"
#include "framework/net/SandboxServiceRpcClient.h"
#include "framework/net/SystemServiceRpcClient.h"

namespace {

using namespace Brivel::Net;
using NetTesting::EchoOf;

pb::EchoRequest WithUnknownField(pb::EchoRequest request, std::uint64_t value) {
    request.GetReflection()->MutableUnknownFields(&request)->AddVarint(99, value);
    return request;
}

std::shared_ptr<const RequestArgs> OptionsWith(RequestFlag flag = RequestFlag::Default) {
    return std::make_shared<const RequestArgs>(flag);
}

// Clients without a channel: nothing here is sent; the ids they publish are recorded.
class GrpcRequestTest : public ::testing::Test {
protected:
    GrpcRequestTest() {
        subscriptions.push_back(sandbox.RegisterIdObservable().Subscribe([this](const std::uint64_t& id) { published.push_back(id); }));
        subscriptions.push_back(system.RegisterIdObservable().Subscribe([this](const std::uint64_t& id) { published.push_back(id); }));
    }
    ~GrpcRequestTest() override {
        for (auto& s : subscriptions) s.Dispose();
    }

    Engine::TestClock clock;
    SandboxServiceRpcClient sandbox{nullptr, nullptr};
    SystemServiceRpcClient system{nullptr, nullptr};
    std::vector<std::uint64_t> published;
    std::vector<Engine::Disposable> subscriptions;
};

TEST_F(GrpcRequestTest, AnEqualPendingCallOfTheSameRpcIsRefused) {
    // Each case makes a first call, then a second; the second is refused as a duplicate or not.
    struct Case {
        const char* name;
        std::function<Engine::Task<RpcResult<pb::EchoResponse>>(SandboxServiceRpcClient&)> first, second;
        bool duplicate;
    };
    const Case cases[] = {
        {"equal messages", [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); }, true},
        {"different messages", [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(EchoOf("b"), OptionsWith()); }, false},
        {"empty messages", [](auto& c) { return c.EchoAsync(pb::EchoRequest(), OptionsWith(RequestFlag::None)); },
         [](auto& c) { return c.EchoAsync(pb::EchoRequest(), OptionsWith(RequestFlag::None)); }, true},
        {"AllowDuplicate", [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith(RequestFlag::All)); }, false},
        {"no options", [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(EchoOf("a"), nullptr); }, false},
        {"two RPCs sharing a message type", [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); },
         [](auto& c) { return c.EchoAuthAsync(EchoOf("a"), OptionsWith()); }, false},
        {"an unknown field apart", [](auto& c) { return c.EchoAsync(WithUnknownField(EchoOf("a"), 1), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(WithUnknownField(EchoOf("a"), 2), OptionsWith()); }, false},
        {"only one has an unknown field", [](auto& c) { return c.EchoAsync(EchoOf("a"), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(WithUnknownField(EchoOf("a"), 1), OptionsWith()); }, false},
        {"the same unknown field", [](auto& c) { return c.EchoAsync(WithUnknownField(EchoOf("a"), 1), OptionsWith()); },
         [](auto& c) { return c.EchoAsync(WithUnknownField(EchoOf("a"), 1), OptionsWith()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.Clear();
        published.clear();
        auto first = c.first(sandbox);
        const auto idsBefore = RequestIndexer::index;
        auto second = c.second(sandbox);
        EXPECT_FALSE(first.IsCompleted());
        if (c.duplicate) {
            ASSERT_TRUE(second.IsCompletedSuccessfully());
            const auto& error = second.Result().Error;
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->MessageCode(), "grpc_request_duplicate_err");
            EXPECT_EQ(error->StatusCode(), StatusCode::Unknown);
            EXPECT_EQ(error->Message(), "Tamsine.Proto.EchoRequest");
            EXPECT_EQ(error->param->rpcName, "SandboxServiceRpcClient.Echo");
            EXPECT_EQ(error->RequestId(), 0u);
            EXPECT_EQ(RequestIndexer::index, idsBefore);
            EXPECT_EQ(published.size(), 1u);
        } else {
            EXPECT_FALSE(second.IsCompleted());
            EXPECT_EQ(published.size(), 2u);
        }
    }
    // Once the first has been finished, an equal call is accepted.
    sandbox.Clear();
    published.clear();
    auto first = sandbox.EchoAsync(EchoOf("a"), OptionsWith());
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(sandbox.FinishError(published[0], GrpcClientException::CreateCancel("x")));
    auto again = sandbox.EchoAsync(EchoOf("a"), OptionsWith());
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_EQ(published.size(), 2u);
}

TEST_F(GrpcRequestTest, TheEmptyMessageIsEqualToItselfAndNamedByItsOwnType) {
    auto first = system.HealthCheckAsync(google::protobuf::Empty(), OptionsWith());
    auto second = system.HealthCheckAsync(google::protobuf::Empty(), OptionsWith());
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result().Error->Message(), "Google.Protobuf.WellKnownTypes.Empty");
    EXPECT_EQ(second.Result().Error->param->rpcName, "SystemServiceRpcClient.HealthCheck");
    EXPECT_FALSE(first.IsCompleted());
}

TEST_F(GrpcRequestTest, AnAlreadyCancelledTokenIsAnsweredAtOnceAndTakesNoId) {
    Engine::CancellationTokenSource source;
    source.Cancel();
    const auto idsBefore = RequestIndexer::index;
    auto result = sandbox.EchoAuthAsync(EchoOf("a"), std::make_shared<const RequestArgs>(source.Token()));
    ASSERT_TRUE(result.IsCompletedSuccessfully());
    EXPECT_TRUE(result.Result().Cancelled());
    EXPECT_EQ(result.Result().Error->MessageCode(), "request_cancelled");
    EXPECT_EQ(result.Result().Error->param->rpcName, "SandboxServiceRpcClient.EchoAuth");
    EXPECT_EQ(RequestIndexer::index, idsBefore);
    EXPECT_TRUE(published.empty());
    EXPECT_FALSE(sandbox.Has(idsBefore + 1));
}

TEST_F(GrpcRequestTest, ClearAnswersEveryPendingCallOnceWithItsOwnRpcName) {
    std::vector<std::string> answers;
    auto record = [&](Engine::Task<RpcResult<pb::EchoResponse>> task) {
        return Engine::Tasks::Create([&answers, task]() -> Engine::Task<void> {
            auto result = co_await task;
            answers.push_back(result.Error->param->rpcName + " " + result.Error->MessageCode() + " " +
                              std::to_string(result.Error->RequestId()));
        });
    };
    auto a = record(sandbox.EchoAsync(EchoOf("a"), OptionsWith()));
    auto b = record(sandbox.EchoAuthAsync(EchoOf("b"), nullptr));
    auto c = record(sandbox.EchoAsync(EchoOf("c"), OptionsWith()));
    ASSERT_EQ(published.size(), 3u);
    EXPECT_TRUE(sandbox.Has(published[1]));

    sandbox.Clear();
    // Registry by registry, in declaration order.
    EXPECT_EQ(answers, (std::vector<std::string>{"SandboxServiceRpcClient.Echo request_cancelled 0",
                                                 "SandboxServiceRpcClient.Echo request_cancelled 0",
                                                 "SandboxServiceRpcClient.EchoAuth request_cancelled 0"}));
    for (auto id : published) EXPECT_FALSE(sandbox.Has(id));
    // A second clear, and an error for a call the clear answered, deliver nothing more.
    sandbox.Clear();
    EXPECT_FALSE(sandbox.FinishError(published[0], GrpcClientException::CreateNotReachable()));
    EXPECT_FALSE(sandbox.Finish(published[1]));
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(GrpcRequestTest, AnIdNoRegistryHoldsIsAnsweredWithNothing) {
    std::shared_ptr<IRequest> found = std::make_shared<NetTesting::RequestOf>(RequestFlag::None);
    EXPECT_FALSE(sandbox.Has(12345));
    EXPECT_FALSE(sandbox.TryGetRequest(12345, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(sandbox.Finish(12345));
    EXPECT_FALSE(sandbox.FinishError(12345, GrpcClientException::CreateNotReachable()));
    auto invoked = sandbox.InvokeAsync(12345);
    ASSERT_TRUE(invoked.IsCompletedSuccessfully());
    EXPECT_TRUE(invoked.Result().Header.empty());
    EXPECT_TRUE(invoked.Result().Trailer.empty());
}

TEST_F(GrpcRequestTest, ACallEndedWithoutAnAnswerFailsItsCallerOnce) {
    auto task = sandbox.EchoAsync(EchoOf("a"), OptionsWith());
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(sandbox.Finish(published[0]));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Engine::InvalidOperationException);
    EXPECT_FALSE(sandbox.Has(published[0]));
    EXPECT_FALSE(sandbox.FinishError(published[0], GrpcClientException::CreateNotReachable()));
}

TEST_F(GrpcRequestTest, TheCallersOfAClientThatGoesAreCancelledNotLeftWaiting) {
    Engine::Task<RpcResult<pb::EchoResponse>> task;
    {
        SandboxServiceRpcClient gone{nullptr, nullptr};
        task = gone.EchoAsync(EchoOf("a"), OptionsWith());
        EXPECT_FALSE(task.IsCompleted());
    }
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(GrpcRequestTest, ACallWithoutOptionsIsStoredWithTheDefaultOnes) {
    auto task = sandbox.EchoAsync(EchoOf("a"));
    ASSERT_EQ(published.size(), 1u);
    std::shared_ptr<IRequest> request;
    ASSERT_TRUE(sandbox.TryGetRequest(published[0], request));
    EXPECT_EQ(request->Args(), RequestArgs::Default());
    EXPECT_EQ(request->RpcName(), "SandboxServiceRpcClient.Echo");
}

TEST_F(GrpcRequestTest, ACallerThatCallsAgainFromItsAnswerIsAccepted) {
    std::vector<std::uint64_t> pendingInside;
    auto caller = Engine::Tasks::Create([&]() -> Engine::Task<void> {
        auto first = co_await sandbox.EchoAsync(EchoOf("same"), OptionsWith());
        EXPECT_TRUE(first.HasError());
        // The answered call is gone already: the same call again is no duplicate.
        for (auto id : published) pendingInside.push_back(sandbox.Has(id));
        auto second = sandbox.EchoAsync(EchoOf("same"), OptionsWith());
        EXPECT_FALSE(second.IsCompleted());
    });
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(sandbox.FinishError(published[0], GrpcClientException::CreateNotReachable()));
    EXPECT_TRUE(caller.IsCompletedSuccessfully());
    EXPECT_EQ(pendingInside, std::vector<std::uint64_t>{0});
    ASSERT_EQ(published.size(), 2u);
    EXPECT_TRUE(sandbox.Has(published[1]));
}

TEST_F(GrpcRequestTest, CheckCancelAnswersOnlyTheCallsWhoseTokenFired) {
    Engine::CancellationTokenSource fired, quiet;
    auto a = sandbox.EchoAsync(EchoOf("a"), std::make_shared<const RequestArgs>(fired.Token()));
    auto b = sandbox.EchoAsync(EchoOf("b"), std::make_shared<const RequestArgs>(quiet.Token()));
    auto c = sandbox.EchoAuthAsync(EchoOf("c"), nullptr);
    fired.Cancel();
    // A token firing alone changes nothing in the registry.
    EXPECT_FALSE(a.IsCompleted());
    sandbox.CheckCancel();
    ASSERT_TRUE(a.IsCompleted());
    EXPECT_TRUE(a.Result().Cancelled());
    EXPECT_EQ(a.Result().Error->param->rpcName, "SandboxServiceRpcClient.Echo");
    EXPECT_FALSE(b.IsCompleted());
    EXPECT_FALSE(c.IsCompleted());
}

// ---- value equality

class MessageEqualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        google::protobuf::FileDescriptorProto file;
        file.set_name("equality_test.proto");
        file.set_package("equalitytest");
        file.set_syntax("proto3");
        auto* message = file.add_message_type();
        message->set_name("Numbers");
        auto add = [&](const char* name, int number, google::protobuf::FieldDescriptorProto::Type type, bool repeated = false) {
            auto* field = message->add_field();
            field->set_name(name);
            field->set_number(number);
            field->set_type(type);
            field->set_label(repeated ? google::protobuf::FieldDescriptorProto::LABEL_REPEATED
                                      : google::protobuf::FieldDescriptorProto::LABEL_OPTIONAL);
        };
        add("f", 1, google::protobuf::FieldDescriptorProto::TYPE_FLOAT);
        add("d", 2, google::protobuf::FieldDescriptorProto::TYPE_DOUBLE);
        add("many", 3, google::protobuf::FieldDescriptorProto::TYPE_DOUBLE, true);
        auto* built = pool.BuildFile(file);
        ASSERT_NE(built, nullptr);
        descriptor = built->FindMessageTypeByName("Numbers");
        prototype = factory.GetPrototype(descriptor);
    }

    std::unique_ptr<google::protobuf::Message> WithDouble(double value) {
        std::unique_ptr<google::protobuf::Message> m(prototype->New());
        m->GetReflection()->SetDouble(m.get(), descriptor->FindFieldByName("d"), value);
        return m;
    }

    google::protobuf::DescriptorPool pool;
    google::protobuf::DynamicMessageFactory factory;
    const google::protobuf::Descriptor* descriptor = nullptr;
    const google::protobuf::Message* prototype = nullptr;
};

TEST_F(MessageEqualityTest, FloatingPointFieldsCompareBitForBit) {
    const double quietNan = std::numeric_limits<double>::quiet_NaN();
    double otherNan = quietNan;
    std::uint64_t bits;
    std::memcpy(&bits, &otherNan, sizeof bits);
    bits ^= 1;
    std::memcpy(&otherNan, &bits, sizeof bits);
    struct Case {
        double a, b;
        bool equal;
    };
    const Case cases[] = {{1.5, 1.5, true}, {0.0, -0.0, false}, {quietNan, quietNan, true}, {quietNan, otherNan, false},
                          {0.0, 0.0, true}, {1.0, 1.0000000000000002, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ProtoMessage::ValueEquals(*WithDouble(c.a), *WithDouble(c.b)), c.equal) << c.a << " " << c.b;

    auto withFloat = [&](float value) {
        std::unique_ptr<google::protobuf::Message> m(prototype->New());
        m->GetReflection()->SetFloat(m.get(), descriptor->FindFieldByName("f"), value);
        return m;
    };
    EXPECT_FALSE(ProtoMessage::ValueEquals(*withFloat(0.0f), *withFloat(-0.0f)));
    EXPECT_TRUE(ProtoMessage::ValueEquals(*withFloat(std::nanf("")), *withFloat(std::nanf(""))));
}

TEST_F(MessageEqualityTest, RepeatedOrderAndTheTypeCount) {
    auto many = [&](std::vector<double> values) {
        std::unique_ptr<google::protobuf::Message> m(prototype->New());
        for (double v : values) m->GetReflection()->AddDouble(m.get(), descriptor->FindFieldByName("many"), v);
        return m;
    };
    EXPECT_TRUE(ProtoMessage::ValueEquals(*many({1, 2}), *many({1, 2})));
    EXPECT_FALSE(ProtoMessage::ValueEquals(*many({1, 2}), *many({2, 1})));
    // Same bytes, different types.
    EXPECT_FALSE(ProtoMessage::ValueEquals(pb::EchoRequest(), pb::EchoResponse()));
    EXPECT_TRUE(ProtoMessage::ValueEquals(pb::EchoRequest(), pb::EchoRequest()));
}

}  // namespace
