#pragma once

// The lines chatprobe prints: what the server's chat store saw and the open room with its rows
// (the unary calls print through tools/RpcCallLines.h).

#include <string>
#include <vector>

#include "app/nativechat/Model.h"
#include "localserver/ChatStore.h"

namespace ChatProbe {

// "server open S", "server close S", "server got S message MID TYPE JSON", "... keepalive",
// "... typing MID", "... read MID ID".
std::string ServerEventLine(const LocalServer::ChatStore::StreamEvent& event);
// "model mid=M room=R …" and a line per row.
std::vector<std::string> RoomLines(const Tamsine::NativeChat::Model& model, const Tamsine::NativeChat::Model::RowList& rows);

}  // namespace ChatProbe
