#pragma once

// The lines chatprobe prints: what the server's chat store saw, the unary calls it received, and
// the open room with its rows.

#include <string>
#include <vector>

#include "app/nativechat/Model.h"
#include "localserver/ChatStore.h"
#include "localserver/RpcScript.h"

namespace google::protobuf {
class Message;
}

namespace ChatProbe {

// "server open S", "server close S", "server got S message MID TYPE JSON", "... keepalive",
// "... typing MID", "... read MID ID".
std::string ServerEventLine(const LocalServer::ChatStore::StreamEvent& event);
// "rpc METHOD key=value…": the request's set fields in field order; texts as JSON strings, enums
// by name, secrets (tokens, passwords, voice passwords) as "<redacted>".
std::string UnaryCallLine(const LocalServer::ReceivedCall& call);
std::string FieldsOf(const google::protobuf::Message& message);
// "model mid=M room=R …" and a line per row.
std::vector<std::string> RoomLines(const Tamsine::NativeChat::Model& model, const Tamsine::NativeChat::Model::RowList& rows);

}  // namespace ChatProbe
