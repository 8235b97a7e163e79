/*
 * Queues messages and end orders for open gRPC streams and answers paged activity requests. A
 * sending call copies one action into the queue of each open stream and wakes the threads inside
 * Serve, one per streaming call; each thread drains its own queue and writes to its own caller.
 * One mutex guards the stream list, the queues and the stop flag, and Serve gives it up while it
 * waits or writes. Both RPCs check the access token before the script or a store may answer.
 */
#include "localserver/ActivityNotifyServiceHandler.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "localserver/ActivityStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {
namespace {

// A stream looks this often whether its caller went away.
constexpr std::chrono::milliseconds cancelPollNotify{20};

}  // namespace

// With no stream open the action is dropped; a stream opened later does not receive it.
void NotifyStreamHub::Broadcast(const Action& action) {
    {
        std::lock_guard lock(mutex_);
        for (auto& stream : open_) stream->actions.push_back(action);
    }
    changed_.notify_all();
}

void NotifyStreamHub::SendKeepAlive() {
    pb::NotifyStream message;
    message.mutable_keep_alive();
    Send(message);
}

void NotifyStreamHub::SendSummary(const pb::NotifySummary& summary) {
    pb::NotifyStream message;
    *message.mutable_summary() = summary;
    Send(message);
}

void NotifyStreamHub::Send(const pb::NotifyStream& message) {
    Action action;
    action.message = message;
    Broadcast(action);
}

void NotifyStreamHub::EndAll() { FailAll(grpc::StatusCode::OK, ""); }

// The end travels through the same queues as messages, so those sent before it are still written
// first, while anything queued behind it goes unread. For OK the detail is dropped.
void NotifyStreamHub::FailAll(grpc::StatusCode code, std::string detail) {
    Action action;
    action.kind = Action::Kind::End;
    action.status = code == grpc::StatusCode::OK ? grpc::Status::OK : grpc::Status(code, std::move(detail));
    Broadcast(action);
}

std::size_t NotifyStreamHub::OpenCount() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

std::size_t NotifyStreamHub::OpenedCount() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

bool NotifyStreamHub::IsOpenTagged(const std::string& tag) const {
    // Untagged streams hold an empty tag, so an empty search would match them.
    if (tag.empty()) return false;
    std::lock_guard lock(mutex_);
    return std::any_of(open_.begin(), open_.end(), [&](const auto& stream) { return stream->tag == tag; });
}

// Serve tests the flag before its queue, so a stop overtakes messages still waiting there.
void NotifyStreamHub::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void NotifyStreamHub::Allow() {
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

grpc::Status NotifyStreamHub::Serve(grpc::ServerContext& context, grpc::ServerWriter<pb::NotifyStream>& writer) {
    auto stream = std::make_shared<Stream>();
    // The metadata value is a string_ref, which need not end in a null, hence the copy by length.
    if (const auto tag = context.client_metadata().find(StreamTagKey); tag != context.client_metadata().end())
        stream->tag.assign(tag->second.data(), tag->second.size());
    std::unique_lock lock(mutex_);
    // A refused call returns before it is listed, so neither count includes it.
    if (stopping_) return {grpc::StatusCode::UNAVAILABLE, "the local server is stopping"};
    open_.push_back(stream);
    ++opened_;
    grpc::Status result = grpc::Status::OK;
    bool open = true;
    while (open) {
        if (stopping_) {
            result = {grpc::StatusCode::UNAVAILABLE, "the local server is stopping"};
            break;
        }
        if (context.IsCancelled()) {
            result = grpc::Status::CANCELLED;
            break;
        }
        if (stream->actions.empty()) {
            // A caller's cancellation does not signal the condition variable, so the wait is
            // bounded and the loop looks again after about 20 ms. Spurious wake-ups are harmless,
            // as each one goes back through all the tests.
            changed_.wait_for(lock, cancelPollNotify);
            continue;
        }
        auto action = std::move(stream->actions.front());
        stream->actions.pop_front();
        if (action.kind == Action::Kind::End) {
            result = action.status;
            break;
        }
        // Written without the lock: a slow caller holds up only its own stream.
        lock.unlock();
        open = writer.Write(action.message);
        // Locked again before the loop goes on or ends, because the queue, the flag and the
        // removal below all need the lock.
        lock.lock();
        if (!open) result = grpc::Status::CANCELLED;
    }
    // Found by pointer, since calls that opened or closed meanwhile may have shifted its place in
    // the list.
    open_.erase(std::remove(open_.begin(), open_.end(), stream), open_.end());
    return result;
}

grpc::Status ActivityNotifyServiceHandler::ConnectStream(grpc::ServerContext* context, const google::protobuf::Empty*,
                                                         grpc::ServerWriter<pb::NotifyStream>* writer) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (!context_.notifyStreams) return {grpc::StatusCode::UNAVAILABLE, "no activity streams here"};
    return context_.notifyStreams->Serve(*context, *writer);
}

grpc::Status ActivityNotifyServiceHandler::GetNotifyList(grpc::ServerContext* context,
                                                         const pb::GetNotifyListRequest* request,
                                                         pb::GetNotifyListResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // A forced reply comes ahead of the filter check, so it also answers a request whose filter is
    // unknown.
    if (const auto forced = context_.script.TakeForcedReply(GetNotifyListMethod)) {
        // CopyFrom on generic messages requires the same message type on both sides.
        if (forced->GetDescriptor() != response->GetDescriptor())
            return {grpc::StatusCode::INTERNAL, "the forced reply is no GetNotifyListResponse"};
        response->CopyFrom(*forced);
        return grpc::Status::OK;
    }
    // Past this point an undeclared number would fall to the default in ActivityStore::Keeps and
    // look like a list without activities.
    if (!pb::ActivityFilterType::Enum_IsValid(request->filter_type()))
        return {grpc::StatusCode::INVALID_ARGUMENT, "filter_type names no filter"};
    if (!context_.activities) return grpc::Status::OK;
    *response = context_.activities->Page(auth.token->subject, request->offset_id(), request->filter_type());
    return grpc::Status::OK;
}

}  // namespace LocalServer
