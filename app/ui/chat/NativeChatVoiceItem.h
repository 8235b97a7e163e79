#pragma once

#include <memory>

#include "app/ui/chat/NativeChatItemData.h"

namespace Engine {
class AudioClip;
}

namespace Tamsine::UI::Chat {

// A voice message; its playback state lives in the record so that a re-bound cell resumes it.
class NativeChatVoiceItem {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(Fields fields, std::string voiceUrl, std::string voicePassword)
            : NativeChatItemData(std::move(fields)),
              voiceUrl(std::move(voiceUrl)),
              voicePassword(std::move(voicePassword)) {}

        const std::string voiceUrl;
        // The room's archive password: a secret, never logged or shown.
        const std::string voicePassword;
        // Playback position in seconds.
        float voiceTimeSec = 0;
        std::shared_ptr<Engine::AudioClip> voiceClip;
    };
};

}  // namespace Tamsine::UI::Chat
