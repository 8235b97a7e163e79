/*
 * Turns the chat calls into calls on the chat store, which is addressed by mid rather than by
 * token subject. The unary calls share AnswerChatCall, which authenticates, lets the script
 * answer, checks the size and then runs the handler's lambda with the caller's mid. The two list
 * calls put ForcedOrAnswered inside that lambda, so a forced reply is taken only by a call that
 * passed those checks. ChatStream makes the first two checks itself, because it has to return a
 * reactor and not a status.
 */
#include "localserver/ChatServiceHandler.h"

#include <string>

#include "localserver/AccountStore.h"
#include "localserver/ChatStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"

namespace LocalServer {
namespace {

// The caller's mid: its account's, or the token subject for a test token without an account.
std::string MidOfChatCaller(const ServiceContext& context, const IssuedToken& token) {
    // An account with an empty mid falls back to the subject as well, just like a missing account.
    const auto profile = context.accounts.Profile(token.subject);
    return profile && !profile->mid().empty() ? profile->mid() : token.subject;
}

grpc::Status TooLargeOfChat() {
    return {grpc::StatusCode::RESOURCE_EXHAUSTED, "a chat request may hold at most 1 MiB"};
}

// Runs `answer` for the caller's mid when the call may go on.
template <class Request, class Answer>
grpc::Status AnswerChatCall(const ServiceContext& services, grpc::ServerContext& context, const Request& request,
                            Answer answer) {
    // The answer runs last and at most once, so the store is untouched when authentication, the
    // script or the size ends the call.
    auto auth = Authenticate(context, services.tokens);
    if (!auth.ok()) return auth.status;
    if (services.script.AnswersInstead(context)) return grpc::Status::OK;
    // A request of exactly MaxRequestBytes still passes.
    if (request.ByteSizeLong() > ChatStore::MaxRequestBytes) return TooLargeOfChat();
    answer(MidOfChatCaller(services, *auth.token));
    return grpc::Status::OK;
}

// The store's answer, or the one a test forced under `method`.
template <class Response, class Answer>
grpc::Status ForcedOrAnswered(const ServiceContext& services, const char* method, Response& response, Answer answer) {
    if (const auto forced = services.script.TakeForcedReply(method)) {
        // CopyFrom requires both messages to be of the same type, so a forced reply of another
        // type is reported as INTERNAL and not copied.
        if (forced->GetDescriptor() != response.GetDescriptor())
            return {grpc::StatusCode::INTERNAL, std::string("the forced reply does not fit ") + method};
        response.CopyFrom(*forced);
        return grpc::Status::OK;
    }
    answer();
    return grpc::Status::OK;
}

}  // namespace

grpc::Status ChatServiceHandler::GetTalkList(grpc::ServerContext* context, const pb::GetTalkListRequest* request,
                                             pb::GetTalkListResponse* response) {
    // Two statuses: answered tells whether the call got past the checks, status what
    // ForcedOrAnswered made of it. When the lambda did not run, status is still the default OK, so
    // a refusal has to be taken from answered.
    grpc::Status status;
    const auto answered = AnswerChatCall(context_, *context, *request, [&](const std::string& mid) {
        status = ForcedOrAnswered(context_, GetTalkListMethod, *response,
                                  [&] { *response = context_.chats->TalkList(mid); });
    });
    return answered.ok() ? status : answered;
}

grpc::Status ChatServiceHandler::GetMessageRequestList(grpc::ServerContext* context,
                                                       const pb::GetMessageRequestListRequest* request,
                                                       pb::GetMessageRequestListResponse* response) {
    grpc::Status status;
    const auto answered = AnswerChatCall(context_, *context, *request, [&](const std::string& mid) {
        status = ForcedOrAnswered(context_, GetMessageRequestListMethod, *response,
                                  [&] { *response = context_.chats->RequestList(mid, *request); });
    });
    // As in GetTalkList, a refusal by the checks wins over the lambda's status.
    return answered.ok() ? status : answered;
}

grpc::Status ChatServiceHandler::JoinRoom(grpc::ServerContext* context, const pb::JoinRoomRequest* request,
                                          pb::JoinRoomResponse* response) {
    return AnswerChatCall(context_, *context, *request,
                          [&](const std::string& mid) { *response = context_.chats->JoinRoom(mid, *request); });
}

grpc::Status ChatServiceHandler::GetLatestMessageList(grpc::ServerContext* context,
                                                      const pb::GetChatMessageListRequest* request,
                                                      pb::GetChatMessageListResponse* response) {
    return AnswerChatCall(context_, *context, *request,
                          [&](const std::string& mid) { *response = context_.chats->LatestMessages(mid, *request); });
}

grpc::Status ChatServiceHandler::GetPreviousMessageList(grpc::ServerContext* context,
                                                        const pb::GetChatMessageListRequest* request,
                                                        pb::GetChatMessageListResponse* response) {
    return AnswerChatCall(context_, *context, *request,
                          [&](const std::string& mid) { *response = context_.chats->PreviousMessages(mid, *request); });
}

grpc::Status ChatServiceHandler::ApproveMessagePermission(grpc::ServerContext* context,
                                                          const pb::ApproveMessagePermissionRequest* request,
                                                          pb::UpdateMessagePermissionResponse* response) {
    // Only the target comes from the request; the caller's side of the room is fixed by the
    // token's mid.
    return AnswerChatCall(context_, *context, *request, [&](const std::string& mid) {
        *response = context_.chats->Approve(mid, request->target_mid());
    });
}

grpc::Status ChatServiceHandler::RejectMessagePermission(grpc::ServerContext* context,
                                                         const pb::RejectMessagePermissionRequest* request,
                                                         pb::UpdateMessagePermissionResponse* response) {
    return AnswerChatCall(context_, *context, *request, [&](const std::string& mid) {
        *response = context_.chats->Reject(mid, request->target_mid());
    });
}

grpc::ServerBidiReactor<pb::ChatStreamRequest, pb::ChatStreamResponse>* ChatServiceHandler::ChatStream(
    grpc::CallbackServerContext* context) {
    auto auth = Authenticate(*context, context_.tokens);
    // A refusal still needs a reactor to carry it, so it goes through Serve, which ends the call
    // with this status. The mid is left empty, as there is no token to take it from.
    if (!auth.ok()) return context_.chats->Serve({}, auth.status);
    // A scripted failure replaces whatever status the call ends with.
    if (context_.script.AnswersInstead(*context))
        return context_.chats->Serve(MidOfChatCaller(context_, *auth.token),
                                     grpc::Status(grpc::StatusCode::ABORTED, "scripted"));
    // An OK refusal means the stream is accepted, as far as the store's own refusals in Begin
    // allow.
    return context_.chats->Serve(MidOfChatCaller(context_, *auth.token), grpc::Status::OK);
}

}  // namespace LocalServer
