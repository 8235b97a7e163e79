#pragma once

// What the chat presenter keeps of one opening, shared by its files.

#include <functional>
#include <memory>
#include <string>

#include "app/chat/IGrpcChatClient.h"
#include "app/nativechat/Presenter.h"
#include "app/ui/chat/view/NativeChatHeader.h"
#include "app/ui/chat/view/NativeChatRequestDialog.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "engine/core/Object.h"
#include "engine/rx/Operators.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"

namespace Tamsine::NativeChat {

// One chat opened by Open: its screens, its stream reference and its close action. Coroutines
// of an opening that a later one replaced still find it here.
struct Presenter::Opening {
    std::string targetMid;
    std::string roomId;
    std::function<void()> onClose;
    std::shared_ptr<Chat::IGrpcChatClient> client;
    Engine::CancellationTokenSource cancellation;
    Engine::ObjectRef<UI::Chat::NativeChatView> view;
    Engine::ObjectRef<UI::Chat::NativeChatHeader> header;
    Engine::ObjectRef<UI::Chat::NativeChatRequestDialog> requestDialog;
    // The disabled voice button's taps, across the bar's re-creations.
    Engine::Rx::Subject<Engine::Rx::Unit> voiceDisabledSubject;
    // The room started and made its bar: focus changes destroy and make it again.
    bool barWanted = false;
    bool watchesDialogs = false;
    bool answering = false;
    // The chat view started closing.
    bool closed = false;

    bool IsViewOpen() const {
        const UI::Chat::NativeChatView* shown = view.Get();
        return shown && !shown->Closed() && !closed;
    }
    // Gives back the stream reference once.
    void ReleaseClient() {
        if (auto held = std::exchange(client, nullptr)) held->Dispose();
    }
};

// The first closing start of a screen.
inline Engine::Rx::Observable<Engine::Rx::Unit> StartsClosing(const Engine::Rx::Observable<bool>& closing) {
    return closing.Where([](bool starting) { return starting; }).Take(1).AsUnitObservable();
}

// A clip handed to SendVoice: the room it was recorded for, captured then.
struct Presenter::VoiceSend {
    std::weak_ptr<Opening> opening;
    std::string sendMid;
    std::string roomId;
    bool settled = false;
};

}  // namespace Tamsine::NativeChat
