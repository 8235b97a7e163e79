#pragma once

// The lines the scripted probes print for the unary calls their in-process server received, and the
// method paths their `server ...` lines name.

#include <optional>
#include <string>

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

}  // namespace Tools
