#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumInfo.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/input/ChatInputField.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class InputField;
class Sprite;
class Texture2D;
class Transform;
}  // namespace Engine

namespace Brivel::Input {

// The fallback bar's parts: a thumbnail, the plus-menu button, the text input, the sticker button
// and the right button, whose picture shows its state: the microphone, the disabled microphone,
// send or send disabled.
class DefaultChatInputFieldComponent : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "DefaultChatInputField";

    enum class RightButtonStatus : std::int32_t { Voice = 0, VoiceDisabled = 1, Send = 2, SendDisabled = 3 };
    ENGINE_ENUM_IN_CLASS(RightButtonStatus, Voice, VoiceDisabled, Send, SendDisabled)

    // What the buttons and the input hand on.
    struct Actions {
        std::function<void()> plus;
        std::function<void()> stamp;
        std::function<void(const std::string&)> send;
        std::function<void()> voice;
        std::function<void()> voiceDisabled;
        std::function<void(const std::string&)> textEdited;
    };

    Engine::Image* thumbnailImage = nullptr;
    Engine::Button* plusButton = nullptr;
    Engine::InputField* input = nullptr;
    Engine::Button* stampButton = nullptr;
    Engine::Button* rightButton = nullptr;
    Engine::Image* rightButtonImage = nullptr;
    std::shared_ptr<Engine::Sprite> voiceIcon;
    std::shared_ptr<Engine::Sprite> voiceDisabledIcon;
    std::shared_ptr<Engine::Sprite> sendIcon;
    std::shared_ptr<Engine::Sprite> sendDisabledIcon;

    // Shows the thumbnail when the bytes decode as a picture, shows the plus button when asked
    // (a thumbnail does not turn it off here), applies the character limit and sets the right
    // button's state from the mode and the text. The limit counts code points (an emoji is one),
    // as the server counts a message; 0 or less is none.
    void Setup(const std::optional<std::vector<std::uint8_t>>& thumbnail, bool showPlusMenu, ChatInputFieldMode mode,
               std::int32_t characterLimit);
    void SetActions(Actions actions) { actions_ = std::move(actions); }
    void ClearActions() { actions_ = {}; }

    RightButtonStatus Status() const { return status_; }
    // In code points; 0 for none.
    std::int32_t CharacterLimit() const { return characterLimit_; }
    // The longest prefix of whole text elements with at most maxCodePoints code points.
    static std::string CutToCodePoints(const std::string& text, std::int32_t maxCodePoints);
    static RightButtonStatus StatusFor(ChatInputFieldMode mode, bool textEmpty);

    // Registers the template "DefaultChatInputField" unless something is registered under the path.
    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Wire();
    void UpdateStatus();
    void OnRightButton();
    // A text over the limit keeps what was there and as much of the new part as fits.
    std::string WithinLimit(const std::string& text) const;

    Actions actions_;
    ChatInputFieldMode mode_ = ChatInputFieldMode::TextOnly;
    RightButtonStatus status_ = RightButtonStatus::SendDisabled;
    bool wired_ = false;
    bool wasFocused_ = false;
    std::int32_t characterLimit_ = 0;
    // The last text within the limit, to tell what an edit added.
    std::string acceptedText_;
    std::shared_ptr<Engine::Texture2D> thumbnailTexture_;
    std::shared_ptr<Engine::Sprite> thumbnailSprite_;
};

}  // namespace Brivel::Input
