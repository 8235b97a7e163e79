#pragma once

// The talk list the script's talk and requests commands drive: the app's talk list presenter over
// its layers with its model, and what chatprobe last printed of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/talklist/Model.h"
#include "app/talklist/Presenter.h"
#include "engine/rx/Disposable.h"
#include "tools/chatprobe/ChatScene.h"

namespace Tamsine::Chat {
class IGrpcChatClient;
}

namespace ChatProbe {

struct ChatScene::Talk {
    std::unique_ptr<Tamsine::TalkList::Model> model;
    std::unique_ptr<Tamsine::TalkList::Presenter> presenter;
    Engine::CompositeDisposable subscriptions;
    // The live-message watch of the list's current stream client.
    Engine::SerialDisposable receiving;

    // The open talk list and request list, by instance; nothing while there is none.
    std::optional<int> view, requests;
    // The stream client the list holds, or held last; its reference count as last printed.
    std::weak_ptr<Tamsine::Chat::IGrpcChatClient> client;
    std::optional<std::int32_t> refs;

    ~Talk() {
        receiving.Dispose();
        subscriptions.Dispose();
        if (presenter) presenter->Dispose();
        presenter.reset();
        if (model) model->Dispose();
    }
};

}  // namespace ChatProbe
