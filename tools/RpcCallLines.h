#pragma once

// The lines the scripted probes print for the unary calls their in-process server received, and the
// method paths their `server ...` lines name.

#include <optional>
#include <string>
#include <string_view>

#include "localserver/RpcScript.h"

namespace google::protobuf {
class Message;
}

namespace Tools {

// "rpc METHOD key=value…": the request's set fields in field order; texts as JSON strings, enums
// by name, nested messages in braces, secrets (tokens, passwords, voice passwords) as "<redacted>".
std::string UnaryCallLine(const LocalServer::ReceivedCall& call);
std::string FieldsOf(const google::protobuf::Message& message);
// "/pb.SocialService/GetFollowList" for "GetFollowList": the one service of the schema with a
// method of that name; nothing when none or several have one.
std::optional<std::string> MethodPathOf(const std::string& method);
// "/pb.ActivityNotifyService/GetNotifyList" for "ActivityNotifyService.GetNotifyList": the path of
// a unary method of the schema; nothing for another name.
std::optional<std::string> UnaryMethodPathOf(std::string_view serviceDotMethod);
// "ActivityNotifyService.GetNotifyList" for a unary method's path; nothing for a stream's or an
// unknown path.
std::optional<std::string> UnaryMethodNameOf(const std::string& path);
// The message in protobuf's JSON form with the schema's field names, enums by name and defaults
// included; secrets (tokens, passwords) as "***".
std::string RequestJson(const google::protobuf::Message& message);

}  // namespace Tools
