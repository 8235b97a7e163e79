#pragma once

#include "localserver/ServiceContext.h"
#include "proto/chat.grpc.pb.h"

namespace LocalServer {

// pb.ChatService over the chat store, for a caller with a valid access token: the talk list and
// the message-request pages, JoinRoom, the two message pages, the answers to a message request, and ChatStream, served on gRPC's callback API
// so that the server can end a stream while its read is pending. A request over
// ChatStore::MaxRequestBytes ends its call RESOURCE_EXHAUSTED. WriteMessage answers UNIMPLEMENTED.
class ChatServiceHandler final : public pb::ChatService::WithCallbackMethod_ChatStream<pb::ChatService::Service> {
public:
    // Both answer a reply forced under their path (RpcScript::ForceNextReply) in place of their own.
    static constexpr const char* GetTalkListMethod = "/pb.ChatService/GetTalkList";
    static constexpr const char* GetMessageRequestListMethod = "/pb.ChatService/GetMessageRequestList";

    explicit ChatServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status GetTalkList(grpc::ServerContext* context, const pb::GetTalkListRequest* request,
                             pb::GetTalkListResponse* response) override;
    grpc::Status GetMessageRequestList(grpc::ServerContext* context, const pb::GetMessageRequestListRequest* request,
                                       pb::GetMessageRequestListResponse* response) override;
    grpc::Status JoinRoom(grpc::ServerContext* context, const pb::JoinRoomRequest* request,
                          pb::JoinRoomResponse* response) override;
    grpc::Status GetLatestMessageList(grpc::ServerContext* context, const pb::GetChatMessageListRequest* request,
                                      pb::GetChatMessageListResponse* response) override;
    grpc::Status GetPreviousMessageList(grpc::ServerContext* context, const pb::GetChatMessageListRequest* request,
                                        pb::GetChatMessageListResponse* response) override;
    grpc::Status ApproveMessagePermission(grpc::ServerContext* context,
                                          const pb::ApproveMessagePermissionRequest* request,
                                          pb::UpdateMessagePermissionResponse* response) override;
    grpc::Status RejectMessagePermission(grpc::ServerContext* context, const pb::RejectMessagePermissionRequest* request,
                                         pb::UpdateMessagePermissionResponse* response) override;
    grpc::ServerBidiReactor<pb::ChatStreamRequest, pb::ChatStreamResponse>* ChatStream(
        grpc::CallbackServerContext* context) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
