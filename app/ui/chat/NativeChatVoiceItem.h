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
        Data(std::uint64_t id, std::string messageId, bool own, Engine::Rx::ReadOnlyReactiveProperty<std::string> thumbUrlRp,
             bool isRead, Engine::DateTime date, bool isFromStream,
             Engine::Rx::ReadOnlyReactiveProperty<pb::ChatMessagePermissionType_Enum> permissionTypeRp,
             std::string voiceUrl, std::string voicePassword)
            : NativeChatItemData(id, std::move(messageId), own, std::move(thumbUrlRp), isRead, date, isFromStream,
                                 std::move(permissionTypeRp)),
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
