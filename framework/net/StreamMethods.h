#pragma once

// The streaming RPCs of the server. They have no per-service client: streams are opened on a
// call invoker with the headers of IHeader.

#include <google/protobuf/empty.pb.h>

#include "framework/net/CallOptions.h"
#include "proto/activity_notify.pb.h"
#include "proto/chat.pb.h"
#include "proto/sandbox.pb.h"

namespace Brivel::Net::StreamMethods {

inline const Method<google::protobuf::Empty, pb::NotifyStream> ActivityNotifyServiceConnectStream{
    MethodType::ServerStreaming, "pb.ActivityNotifyService", "ConnectStream"};
inline const Method<pb::ChatStreamRequest, pb::ChatStreamResponse> ChatServiceChatStream{
    MethodType::DuplexStreaming, "pb.ChatService", "ChatStream"};
inline const Method<pb::EchoRequest, pb::EchoResponse> SandboxServiceEchoStream{
    MethodType::ServerStreaming, "pb.SandboxService", "EchoStream"};

}  // namespace Brivel::Net::StreamMethods
