#include "localserver/RpcScript.h"

#include <google/protobuf/message.h>
#include <grpcpp/server_context.h>
#include <grpcpp/support/server_interceptor.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace LocalServer {
namespace {

using grpc::experimental::InterceptionHookPoints;

constexpr std::chrono::milliseconds holdPollInterval{5};

// One per call: records it, applies its outcome at the first answer it sends.
class ScriptedCallInterceptor final : public grpc::experimental::Interceptor {
public:
    ScriptedCallInterceptor(RpcScript& script, grpc::experimental::ServerRpcInfo* info)
        : script_(script), info_(info), method_(info->method() ? info->method() : "") {}
    ~ScriptedCallInterceptor() override {
        if (markedInstead_) script_.MarkAnsweredInstead(info_->server_context(), false);
        // A call cancelled before it answered must not keep a release meant for a later one.
        if (received_ && received_->hold && !holdDone_) script_.DropHold(received_->hold);
    }

    void Intercept(grpc::experimental::InterceptorBatchMethods* methods) override {
        if (methods->QueryInterceptionHookPoint(InterceptionHookPoints::POST_RECV_INITIAL_METADATA)) Received(methods);
        if (methods->QueryInterceptionHookPoint(InterceptionHookPoints::POST_RECV_MESSAGE)) ReceivedMessage(methods);
        const bool sends =
            methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_INITIAL_METADATA) ||
            methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_MESSAGE) ||
            methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_STATUS);
        if (sends && outcome_ && outcome_->hold && !holdDone_) {
            holdDone_ = true;
            auto* context = info_->server_context();
            stopped_ = script_.Wait(received_->hold, [context] { return context->IsCancelled(); }) == RpcScript::HoldEnd::Stopping;
        }
        if (outcome_ && methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_INITIAL_METADATA)) {
            auto* initial = methods->GetSendInitialMetadata();
            for (const auto& [key, value] : outcome_->initialMetadata) initial->emplace(key, value);
        }
        if (outcome_ && methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_STATUS)) {
            auto* trailing = methods->GetSendTrailingMetadata();
            for (const auto& [key, value] : outcome_->trailingMetadata) trailing->emplace(key, value);
            if (stopped_)
                methods->ModifySendStatus(grpc::Status(grpc::StatusCode::UNAVAILABLE, "the local server is stopping"));
            else if (outcome_->code != grpc::StatusCode::OK)
                methods->ModifySendStatus(grpc::Status(outcome_->code, outcome_->detail));
        }
        if (methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_STATUS) && script_.unaryTrailer() &&
            info_->type() == grpc::experimental::ServerRpcInfo::Type::UNARY) {
            auto* trailing = methods->GetSendTrailingMetadata();
            for (const auto& [key, value] : script_.unaryTrailer()()) trailing->emplace(key, value);
        }
        if (methods->QueryInterceptionHookPoint(InterceptionHookPoints::PRE_SEND_STATUS) && script_.callLog())
            script_.callLog()(method_, methods->GetSendStatus().error_code());
        methods->Proceed();
    }

private:
    void Received(grpc::experimental::InterceptorBatchMethods* methods) {
        MetadataEntries metadata;
        if (auto* entries = methods->GetRecvInitialMetadata()) {
            for (const auto& [key, value] : *entries)
                metadata.emplace_back(std::string(key.data(), key.size()), std::string(value.data(), value.size()));
        }
        auto received = script_.Receive(method_, std::move(metadata));
        if (received.scripted) outcome_ = std::move(received.outcome);
        received_ = std::move(received);
        if (outcome_ && outcome_->code != grpc::StatusCode::OK) {
            markedInstead_ = true;
            script_.MarkAnsweredInstead(info_->server_context(), true);
        }
    }

    void ReceivedMessage(grpc::experimental::InterceptorBatchMethods* methods) {
        if (recordedMessage_ || !received_) return;
        // Every method here is a protobuf one: the message is the handler's own request object.
        auto* message = static_cast<const google::protobuf::Message*>(methods->GetRecvMessage());
        if (!message) return;
        recordedMessage_ = true;
        std::shared_ptr<google::protobuf::Message> copy(message->New());
        copy->CopyFrom(*message);
        script_.RecordRequest(*received_, std::move(copy));
    }

    RpcScript& script_;
    grpc::experimental::ServerRpcInfo* info_;
    std::string method_;
    std::optional<RpcScript::Received> received_;
    std::optional<RpcOutcome> outcome_;
    bool recordedMessage_ = false;
    bool holdDone_ = false;
    bool stopped_ = false;
    bool markedInstead_ = false;
};

class ScriptedCallInterceptorFactory final : public grpc::experimental::ServerInterceptorFactoryInterface {
public:
    explicit ScriptedCallInterceptorFactory(RpcScript& script) : script_(script) {}
    grpc::experimental::Interceptor* CreateServerInterceptor(grpc::experimental::ServerRpcInfo* info) override {
        return new ScriptedCallInterceptor(script_, info);
    }

private:
    RpcScript& script_;
};

}  // namespace

RpcScript::RpcScript() = default;
RpcScript::~RpcScript() { StopHolding(); }

void RpcScript::Enqueue(const std::string& method, RpcOutcome outcome) {
    std::lock_guard lock(mutex_);
    outcomes_[method].push_back(std::move(outcome));
}

void RpcScript::AddToNextAnswer(const std::string& method, MetadataEntries initialMetadata,
                                MetadataEntries trailingMetadata) {
    std::lock_guard lock(mutex_);
    auto& [initial, trailing] = nextAnswerMetadata_[method];
    initial.insert(initial.end(), initialMetadata.begin(), initialMetadata.end());
    trailing.insert(trailing.end(), trailingMetadata.begin(), trailingMetadata.end());
}

bool RpcScript::Release(const std::string& method) {
    {
        std::lock_guard lock(mutex_);
        auto held = std::find_if(held_.begin(), held_.end(),
                                 [&](const auto& hold) { return hold->method == method && !hold->released; });
        auto early = std::find_if(taken_.begin(), taken_.end(),
                                  [&](const auto& hold) { return hold->method == method && !hold->released; });
        if (held != held_.end()) {
            (*held)->released = true;
        } else if (early != taken_.end()) {
            // Taken from the queue but not answering yet: it answers at once when it gets there.
            (*early)->released = true;
        } else {
            auto queued = outcomes_.find(method);
            if (queued == outcomes_.end()) return false;
            auto next = std::find_if(queued->second.begin(), queued->second.end(), [](const auto& o) { return o.hold; });
            if (next == queued->second.end()) return false;
            next->hold = false;
        }
    }
    changed_.notify_all();
    return true;
}

std::size_t RpcScript::HeldCount(const std::string& method) const {
    std::lock_guard lock(mutex_);
    return std::count_if(held_.begin(), held_.end(),
                         [&](const auto& hold) { return hold->method == method && !hold->released; });
}

std::size_t RpcScript::HeldCount() const {
    std::lock_guard lock(mutex_);
    return std::count_if(held_.begin(), held_.end(), [](const auto& hold) { return !hold->released; });
}

std::vector<ReceivedCall> RpcScript::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<ReceivedCall> RpcScript::CallsOf(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<ReceivedCall> of;
    for (const auto& call : calls_)
        if (call.method == method) of.push_back(call);
    return of;
}

std::size_t RpcScript::CallCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void RpcScript::ForceNextResult(const std::string& key, int result) {
    std::lock_guard lock(mutex_);
    forcedResults_[key].push_back(result);
}

std::optional<int> RpcScript::TakeForcedResult(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = forcedResults_.find(key);
    if (found == forcedResults_.end() || found->second.empty()) return std::nullopt;
    const int result = found->second.front();
    found->second.pop_front();
    return result;
}

void RpcScript::ForceNextReply(const std::string& key, std::shared_ptr<const google::protobuf::Message> reply) {
    std::lock_guard lock(mutex_);
    forcedReplies_[key].push_back(std::move(reply));
}

std::shared_ptr<const google::protobuf::Message> RpcScript::TakeForcedReply(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto found = forcedReplies_.find(key);
    if (found == forcedReplies_.end() || found->second.empty()) return nullptr;
    auto reply = std::move(found->second.front());
    found->second.pop_front();
    return reply;
}

void RpcScript::Reset() {
    {
        std::lock_guard lock(mutex_);
        outcomes_.clear();
        forcedResults_.clear();
        forcedReplies_.clear();
        nextAnswerMetadata_.clear();
        calls_.clear();
        ++generation_;
        for (auto& hold : held_) hold->released = true;
        for (auto& hold : taken_) hold->released = true;
    }
    changed_.notify_all();
}

void RpcScript::StopHolding() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto* holds : {&held_, &taken_}) {
            for (auto& hold : *holds) {
                if (!hold->released) hold->stopping = true;
                hold->released = true;
            }
        }
    }
    changed_.notify_all();
}

void RpcScript::AllowHolding() {
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void RpcScript::SetCallLog(CallLog log) { callLog_ = std::move(log); }

std::unique_ptr<grpc::experimental::ServerInterceptorFactoryInterface> RpcScript::CreateInterceptorFactory() {
    return std::make_unique<ScriptedCallInterceptorFactory>(*this);
}

RpcScript::Received RpcScript::Receive(const std::string& method, MetadataEntries metadata) {
    std::lock_guard lock(mutex_);
    Received received{calls_.size(), generation_, {}, false, nullptr};
    calls_.push_back({method, std::move(metadata), nullptr});
    auto queued = outcomes_.find(method);
    if (queued != outcomes_.end() && !queued->second.empty()) {
        received.outcome = std::move(queued->second.front());
        received.scripted = true;
        queued->second.pop_front();
        if (received.outcome.hold) {
            received.hold = std::make_shared<Hold>();
            received.hold->method = method;
            received.hold->released = received.hold->stopping = stopping_;
            taken_.push_back(received.hold);
        }
    }
    auto added = nextAnswerMetadata_.find(method);
    if (added != nextAnswerMetadata_.end() && received.outcome.code == grpc::StatusCode::OK) {
        auto& [initial, trailing] = added->second;
        received.outcome.initialMetadata.insert(received.outcome.initialMetadata.end(), initial.begin(), initial.end());
        received.outcome.trailingMetadata.insert(received.outcome.trailingMetadata.end(), trailing.begin(), trailing.end());
        received.scripted = true;
        nextAnswerMetadata_.erase(added);
    }
    return received;
}

void RpcScript::RecordRequest(const Received& received, std::shared_ptr<const google::protobuf::Message> request) {
    std::lock_guard lock(mutex_);
    // A Reset may have emptied the record meanwhile.
    if (received.generation == generation_ && received.index < calls_.size())
        calls_[received.index].request = std::move(request);
}

bool RpcScript::AnswersInstead(const grpc::ServerContextBase& context) const {
    std::lock_guard lock(mutex_);
    return std::find(answeredInstead_.begin(), answeredInstead_.end(), &context) != answeredInstead_.end();
}

void RpcScript::MarkAnsweredInstead(const grpc::ServerContextBase* context, bool instead) {
    std::lock_guard lock(mutex_);
    if (instead)
        answeredInstead_.push_back(context);
    else
        answeredInstead_.erase(std::remove(answeredInstead_.begin(), answeredInstead_.end(), context),
                               answeredInstead_.end());
}

void RpcScript::BeginHold(const std::shared_ptr<Hold>& hold) {
    {
        std::lock_guard lock(mutex_);
        taken_.erase(std::remove(taken_.begin(), taken_.end(), hold), taken_.end());
        held_.push_back(hold);
    }
    changed_.notify_all();
}

void RpcScript::DropHold(const std::shared_ptr<Hold>& hold) {
    std::lock_guard lock(mutex_);
    taken_.erase(std::remove(taken_.begin(), taken_.end(), hold), taken_.end());
}

RpcScript::HoldEnd RpcScript::EndHold(const std::shared_ptr<Hold>& hold, bool cancelled) {
    std::lock_guard lock(mutex_);
    held_.erase(std::remove(held_.begin(), held_.end(), hold), held_.end());
    if (cancelled) return HoldEnd::Cancelled;
    return hold->stopping ? HoldEnd::Stopping : HoldEnd::Released;
}

bool RpcScript::WaitStep(const std::shared_ptr<Hold>& hold) {
    std::unique_lock lock(mutex_);
    if (hold->released) return false;
    changed_.wait_for(lock, holdPollInterval, [&] { return hold->released; });
    return !hold->released;
}

}  // namespace LocalServer
