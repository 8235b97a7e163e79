#pragma once

// The recorder sheet the script opened with `recorder open`, and what chatprobe last printed of it.

#include <optional>
#include <string>

#include "app/ui/chat/voice/VoiceRecordView.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "tools/chatprobe/ChatScene.h"

namespace ChatProbe {

struct ChatScene::Recorder {
    Engine::ObjectRef<Tamsine::UI::Chat::Voice::VoiceRecordView> view;
    Engine::CompositeDisposable subscriptions;
    // Each print line's last text; nothing before the first.
    std::optional<std::string> state, error, time, buttons, loading;
    // The sheet's microphone, kept after the sheet has gone so that its end is seen.
    std::string device;
    bool recording = false;
    bool previewing = false;
    bool closed = false;

    ~Recorder() { subscriptions.Dispose(); }
};

}  // namespace ChatProbe
