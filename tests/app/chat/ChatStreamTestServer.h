#pragma once

// A ChatService on loopback whose ChatStream the test steers: it records every request it reads
// per call, refuses the next calls with UNAVAILABLE, pushes responses, ends open calls, and
// otherwise stays silent (no keep-alives of its own).

#include <grpcpp/grpcpp.h>
#include <grpcpp/support/server_callback.h>

#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "proto/chat.grpc.pb.h"

namespace ChatTesting {

class ChatStreamTestServer {
public:
    ChatStreamTestServer() : service_(*this) {
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:0", grpc::InsecureServerCredentials(), &port_);
        builder.RegisterService(&service_);
        server_ = builder.BuildAndStart();
        if (!server_ || port_ == 0) throw std::runtime_error("the chat stream test server did not start");
    }
    ~ChatStreamTestServer() {
        // Calls still open are cancelled at once; each reactor is freed only after the server.
        server_->Shutdown(std::chrono::system_clock::now());
        server_->Wait();
    }
    ChatStreamTestServer(const ChatStreamTestServer&) = delete;
    ChatStreamTestServer& operator=(const ChatStreamTestServer&) = delete;

    // "http://127.0.0.1:PORT", as a server record names it.
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The next `count` calls end at once with UNAVAILABLE.
    void RefuseNext(int count) {
        std::lock_guard lock(mutex_);
        refuseLeft_ = count;
    }

    // Calls received so far, refused ones included; calls are numbered from 1.
    int Calls() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(calls_.size());
    }
    // Calls neither refused nor done.
    int OpenCount() const {
        std::lock_guard lock(mutex_);
        int open = 0;
        for (const auto& call : calls_) open += !call->refused && !call->done;
        return open;
    }
    bool IsDone(int call) const {
        std::lock_guard lock(mutex_);
        return At(call).done;
    }
    bool IsRefused(int call) const {
        std::lock_guard lock(mutex_);
        return At(call).refused;
    }
    // What the server read on that call, in order.
    std::vector<pb::ChatStreamRequest> Got(int call) const {
        std::lock_guard lock(mutex_);
        return At(call).got;
    }
    // The call's "authorization" metadata entry.
    std::string Authorization(int call) const {
        std::lock_guard lock(mutex_);
        return At(call).authorization;
    }

    // Writes `response` on every open call.
    void Push(const pb::ChatStreamResponse& response) {
        std::lock_guard lock(mutex_);
        for (auto& call : calls_)
            if (!call->refused && !call->done) call->Write(response);
    }
    void PushKeepAlive() {
        pb::ChatStreamResponse response;
        response.set_server_keep_alive(true);
        Push(response);
    }
    // Ends every open call with `status` (OK: the server ends the stream well).
    void EndAll(const grpc::Status& status) {
        std::lock_guard lock(mutex_);
        for (auto& call : calls_)
            if (!call->refused && !call->done) call->End(status);
    }

private:
    // One ChatStream call. All its members are guarded by the server's mutex.
    class Call final : public grpc::ServerBidiReactor<pb::ChatStreamRequest, pb::ChatStreamResponse> {
    public:
        Call(ChatStreamTestServer& owner, grpc::CallbackServerContext* context, bool refuse)
            : refused(refuse), owner_(owner) {
            const auto& metadata = context->client_metadata();
            if (const auto found = metadata.find("authorization"); found != metadata.end())
                authorization.assign(found->second.data(), found->second.size());
            if (refused) {
                finished_ = true;
                Finish(grpc::Status(grpc::StatusCode::UNAVAILABLE, "refused by the test"));
                return;
            }
            StartRead(&reading_);
        }

        void Write(const pb::ChatStreamResponse& response) {
            if (finished_ || finishing_) return;
            writes_.push_back(response);
            if (!writing_) {
                writing_ = true;
                StartWrite(&writes_.front());
            }
        }
        void End(const grpc::Status& status) {
            if (finished_ || finishing_) return;
            finishing_ = true;
            endStatus_ = status;
            if (!writing_) FinishNow();
        }

        void OnReadDone(bool ok) override {
            std::lock_guard lock(owner_.mutex_);
            if (!ok) {
                // The client cancelled or closed its side.
                End(grpc::Status::OK);
                return;
            }
            got.push_back(reading_);
            StartRead(&reading_);
        }
        void OnWriteDone(bool ok) override {
            std::lock_guard lock(owner_.mutex_);
            writing_ = false;
            writes_.pop_front();
            if (!ok) writes_.clear();
            if (!writes_.empty()) {
                writing_ = true;
                StartWrite(&writes_.front());
            } else if (finishing_) {
                FinishNow();
            }
        }
        void OnCancel() override {
            std::lock_guard lock(owner_.mutex_);
            // A write still out keeps its response until its OnWriteDone; the call finishes then.
            writes_.resize(writing_ ? 1 : 0);
            finishing_ = true;
            endStatus_ = grpc::Status::CANCELLED;
            if (!writing_) FinishNow();
        }
        void OnDone() override {
            std::lock_guard lock(owner_.mutex_);
            done = true;
        }

        const bool refused;
        bool done = false;
        std::string authorization;
        std::vector<pb::ChatStreamRequest> got;

    private:
        void FinishNow() {
            if (finished_) return;
            finished_ = true;
            Finish(endStatus_);
        }

        ChatStreamTestServer& owner_;
        pb::ChatStreamRequest reading_;
        std::deque<pb::ChatStreamResponse> writes_;
        bool writing_ = false;
        bool finishing_ = false;
        bool finished_ = false;
        grpc::Status endStatus_;
    };

    class Service final : public pb::ChatService::WithCallbackMethod_ChatStream<pb::ChatService::Service> {
    public:
        explicit Service(ChatStreamTestServer& owner) : owner_(owner) {}
        grpc::ServerBidiReactor<pb::ChatStreamRequest, pb::ChatStreamResponse>* ChatStream(
            grpc::CallbackServerContext* context) override {
            std::lock_guard lock(owner_.mutex_);
            const bool refuse = owner_.refuseLeft_ > 0;
            if (refuse) --owner_.refuseLeft_;
            owner_.calls_.push_back(std::make_unique<Call>(owner_, context, refuse));
            return owner_.calls_.back().get();
        }

    private:
        ChatStreamTestServer& owner_;
    };

    const Call& At(int call) const {
        if (call < 1 || call > static_cast<int>(calls_.size())) throw std::out_of_range("no such chat stream call");
        return *calls_[call - 1];
    }

    mutable std::recursive_mutex mutex_;
    int refuseLeft_ = 0;
    std::vector<std::unique_ptr<Call>> calls_;
    Service service_;
    int port_ = 0;
    std::unique_ptr<grpc::Server> server_;
};

}  // namespace ChatTesting
