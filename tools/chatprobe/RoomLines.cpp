/*
 * Turns chat state into single lines of text: one for each stream event the server's store saw,
 * and for the open room a line of model state followed by its rows. The room's rows are told apart
 * by their runtime type, and those that carry a message share one layout. Free text such as
 * messages and names is written as a JSON string, so spaces and line breaks in it cannot split a
 * line. Nothing here keeps state or changes what it reads.
 */
#include "tools/chatprobe/RoomLines.h"

#include "app/ui/chat/NativeChatDateItem.h"
#include "app/ui/chat/NativeChatDeletedStampItem.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatTypingItem.h"
#include "app/ui/chat/NativeChatUnReadItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "engine/core/DateTime.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"
#include "tools/JsonText.h"
#include "tools/chatprobe/ScriptWords.h"

namespace ChatProbe {

namespace {

// The day depends on the local time zone: 23:30 UTC on 1 May prints as 2 May at UTC+9.
std::string LocalDay(Engine::DateTime utc) { return utc.ToLocalTime().ToString("yyyy-MM-dd"); }

// A text row reads, for instance, row 7 text m1 own read stream "hi". "stream" or "page" tells how
// the row reached the room.
std::string MessageRowLine(const Tamsine::UI::Chat::NativeChatItemData& row, const char* kind, const std::string& content) {
    return "row " + std::to_string(row.id) + " " + kind + " " + row.messageId + " " + (row.own ? "own" : "other") + " " +
           (row.isRead ? "read" : "unread") + " " + (row.isFromStream ? "stream" : "page") + " " + Tools::JsonString(content);
}

// The casts are tried in order and the first match decides; a row of any type not listed still
// gets a line, ending in "other".
std::string RowLine(const Brivel::AsyncScrollListView::AsyncListItemData& row) {
    using namespace Tamsine::UI::Chat;
    if (const auto* date = dynamic_cast<const NativeChatDateItem::Data*>(&row))
        return "row " + std::to_string(row.id) + " date " + LocalDay(date->date);
    if (dynamic_cast<const NativeChatUnReadItem::Data*>(&row)) return "row " + std::to_string(row.id) + " unread";
    if (dynamic_cast<const NativeChatTypingItem::Data*>(&row)) return "row " + std::to_string(row.id) + " typing";
    if (const auto* text = dynamic_cast<const NativeChatMessageItem::Data*>(&row)) return MessageRowLine(*text, "text", text->message);
    if (const auto* gif = dynamic_cast<const NativeChatGifItem::Data*>(&row)) return MessageRowLine(*gif, "gif", gif->url);
    // The empty content prints as "", so a deleted row has as many fields as the other message
    // rows.
    if (const auto* deleted = dynamic_cast<const NativeChatDeletedStampItem::Data*>(&row)) return MessageRowLine(*deleted, "deleted", "");
    // The voice password stays out: only the address is shown.
    if (const auto* voice = dynamic_cast<const NativeChatVoiceItem::Data*>(&row)) return MessageRowLine(*voice, "voice", voice->voiceUrl);
    return "row " + std::to_string(row.id) + " other";
}

}  // namespace

std::string ServerEventLine(const LocalServer::ChatStore::StreamEvent& event) {
    using Kind = LocalServer::ChatStore::StreamEvent::Kind;
    const std::string stream = std::to_string(event.stream);
    // Open and close are answered before the request is looked at, since only the remaining kind
    // is read for one.
    if (event.kind == Kind::Open) return "server open " + stream;
    if (event.kind == Kind::Close) return "server close " + stream;
    const pb::ChatStreamRequest& request = event.request;
    std::string line = "server got " + stream + " ";
    switch (request.action_case()) {
        case pb::ChatStreamRequest::kNewMessage:
            // The message type is printed as its number, not its enum name.
            return line + "message " + request.send_mid() + " " + std::to_string(request.new_message().type()) + " " +
                   Tools::JsonString(request.new_message().content());
        case pb::ChatStreamRequest::kClientKeepAlive:
            return line + "keepalive";
        case pb::ChatStreamRequest::kTyping:
            return line + "typing " + request.send_mid();
        case pb::ChatStreamRequest::kReadMessageId:
            return line + "read " + request.send_mid() + " " + request.read_message_id();
        case pb::ChatStreamRequest::ACTION_NOT_SET:
            break;
    }
    // Reached when no action is set, and also for an action without a case above.
    return line + "empty " + request.send_mid();
}

// The rows come from the caller, while "items=" counts the model's own list, so the two may
// differ. Null rows are skipped without a line.
std::vector<std::string> RoomLines(const Tamsine::NativeChat::Model& model, const Tamsine::NativeChat::Model::RowList& rows) {
    std::vector<std::string> lines;
    lines.push_back("model mid=" + model.SendMid() + " room=" + model.RoomId() + " hasnext=" + Bool(model.HasNext()) +
                    " loading=" + Bool(model.IsDataLoading()) + " voice=" + Bool(model.IsEnabledVoice()) +
                    " permission=" + pb::ChatMessagePermissionType_Enum_Name(model.MessagePermissionRp().Value()) +
                    " login=" + pb::LoginStatus_Enum_Name(model.TargetLoginStatusRp().Value()) +
                    " name=" + Tools::JsonString(model.TargetNameRp().Value()) + " fan=" + Bool(model.FanOfSelfRp().Value()) +
                    " items=" + std::to_string(model.Items().size()));
    for (const auto& row : rows)
        if (row) lines.push_back(RowLine(*row));
    return lines;
}

}  // namespace ChatProbe
