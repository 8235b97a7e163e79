#pragma once

// The chat screen the script's screen commands drive: the app's chat presenter over its layers,
// with the picker's presenter, the voice loader it plays from, and what chatprobe last printed of
// the screen.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/asset/cache/ChatVoiceLoader.h"
#include "app/nativechat/Presenter.h"
#include "app/stamp/Model.h"
#include "app/stamp/Presenter.h"
#include "engine/rx/Disposable.h"
#include "tools/chatprobe/ChatScene.h"

namespace Brivel::Input {
class DefaultChatInputFieldComponent;
}
namespace Tamsine::UI::Chat {
class NativeChatView;
}

namespace ChatProbe {

// The fallback bar's parts while the view has one.
Brivel::Input::DefaultChatInputFieldComponent* BarParts(Tamsine::UI::Chat::NativeChatView* view);

struct ChatScene::Screen {
    std::unique_ptr<Tamsine::Stamp::Model> stampModel;
    std::unique_ptr<Tamsine::Stamp::Presenter> stampPresenter;
    std::unique_ptr<Tamsine::Loaders::ChatVoiceLoader> voiceLoader;
    std::unique_ptr<Tamsine::NativeChat::Presenter> presenter;
    Engine::CompositeDisposable subscriptions;

    // The open view, header and bar, by instance; nothing while there is none.
    std::optional<int> view, header, bar;
    // Each watched line's last text; nothing before the first.
    std::optional<std::string> barShown, notice, menu, scrolled, playing, refs;
    std::set<int> dialogs;
    std::optional<int> requestDialog;
    bool tip = false;
    // The bottom toasts on screen: their text and the frame each was first seen in.
    struct Toast {
        std::string text;
        int since = 0;
    };
    std::map<int, Toast> toasts;

    ~Screen() {
        subscriptions.Dispose();
        if (presenter) presenter->Dispose();
        presenter.reset();
        if (stampPresenter) stampPresenter->Dispose();
    }
};

}  // namespace ChatProbe
