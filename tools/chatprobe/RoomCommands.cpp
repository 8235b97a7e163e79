// chatprobe's room commands: the chat room model opened, paged, sent from and printed.

#include <string>
#include <vector>

#include "app/chat/GrpcChatClient.h"
#include "app/nativechat/Model.h"
#include "app/ui/chat/NativeChatItemData.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/chatprobe/RoomLines.h"
#include "tools/chatprobe/ScriptWords.h"
#include "tools/chatprobe/Talk.h"

namespace ChatProbe {

// The previous room's restart subscription is dropped before Init, so a stream start during the
// opening queues no refresh. The new one is made only after a successful opening; after a failed
// one, restarts go unheard.
int ChatScene::Open(const std::string& mid, const std::string& roomId) {
    EnsureClient();
    roomStart.SetDisposable({});
    const bool opened = Await("open", model->Init(mid, roomId, client));
    harness.Answer(std::string("open ") + Bool(opened));
    if (opened) RefreshOnStart();
    return 0;
}

void ChatScene::RefreshOnStart() {
    // Each (re)start of the stream after an opening catches the room up, as the room screen does.
    roomStart.SetDisposable(model->ReConnectStreamObs().Subscribe([this](const Engine::Rx::Unit&) {
        // The callback cannot wait for the refresh, so the task is queued under its name in
        // `awaited` and the stream's notification returns at once.
        awaited.push_back({"refresh", model->Refresh()});
    }));
}

std::optional<int> ChatScene::RoomCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "open") {
        Arity(words, 1, 2);
        return Open(words[1], words.size() > 2 ? words[2] : std::string());
    }
    if (command == "more" || command == "refresh") {
        Arity(words, 0, 0);
        // Both tasks end in a bool, so one wait and one answer line serve the two commands.
        const bool done = Await(command, command == "more" ? model->LoadMore() : model->Refresh());
        harness.Answer(command + " " + Bool(done));
        return 0;
    }
    if (command == "say" || command == "gif" || command == "voice") {
        bool sent = false;
        if (command == "say") {
            // The message is the rest of the raw line, so it keeps its spaces; a GIF or voice
            // address must be a single word.
            sent = model->SendMessage(RestOfLine(1));
        } else {
            Arity(words, 1, 1);
            sent = command == "gif" ? model->SendGiphy(words[1]) : model->SendVoice(words[1]);
        }
        harness.Answer(std::string("sent ") + Bool(sent));
        return 1;
    }
    if (command == "typing") {
        Arity(words, 0, 0);
        model->SendTyping();
        return 1;
    }
    if (command == "read") {
        Arity(words, 1, 1);
        model->SendRead(words[1]);
        return 1;
    }
    if (command == "receipt") {
        Arity(words, 1, 1);
        std::string line = "reread";
        bool first = true;
        // The ids follow one space and are joined by commas: two rows give "reread a,b", and no
        // row gives a bare "reread".
        for (const auto& row : model->UpdateRead(words[1])) {
            line += (first ? " " : ",") + row->messageId;
            first = false;
        }
        harness.Answer(line);
        return 1;
    }
    if (command == "approve" || command == "reject") {
        Arity(words, 0, 0);
        const auto result = Await(command, command == "approve" ? model->ApproveMessagePermission(answers.Token())
                                                                : model->RejectMessagePermission(answers.Token()));
        harness.Answer("answer " + pb::UpdateMessagePermissionResponse_Result_Name(result));
        return 0;
    }
    if (command == "close") {
        Arity(words, 0, 0);
        // Dropped before the model is disposed, so that closing the room cannot set off another
        // refresh.
        roomStart.SetDisposable({});
        model->Dispose();
        return 1;
    }
    return std::nullopt;
}

// The order is fixed: the room's lines, then the screen's, then the talk's.
void ChatScene::Print() {
    for (const std::string& line : RoomLines(*model, model->ListDisplayData())) harness.Answer(line);
    PrintScreen();
    PrintTalk();
}

}  // namespace ChatProbe
