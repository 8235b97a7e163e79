/*
 * Builds the fallback bar's object tree and runs its behaviour: the character limit, the right
 * button's changing role and the forwarding of clicks and edits to replaceable actions.
 * BuildTemplate creates the parts, Setup configures them and attaches the listeners, and from then
 * on the input's change listener drives the rest. Each change is either cut and set again, or
 * accepted, stored in acceptedText_ and reported. The limit counts code points but cuts only
 * between text elements, and status_ holds what the next press of the right button will do.
 */
#include "framework/input/DefaultChatInputFieldComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Utf16.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Brivel::Input {
namespace {

using Status = DefaultChatInputFieldComponent::RightButtonStatus;

std::shared_ptr<Engine::Sprite> WholeSpriteDefaultChatInputField(std::shared_ptr<Engine::Texture2D> texture) {
    // Measured before the texture is moved into the sprite, as the pointer is empty afterwards.
    const Engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

std::shared_ptr<Engine::Sprite> IconDefaultChatInputField(const char* path) {
    auto asset = Engine::Resources::Load(path);
    // A missing or undecodable picture gives a null sprite, so the bar is still built, only
    // without that icon.
    if (!asset) return nullptr;
    auto texture = Engine::Texture2D::Create(2, 2);
    if (!texture->LoadImage(asset->bytes())) return nullptr;
    return WholeSpriteDefaultChatInputField(std::move(texture));
}

// A child spanning [xMin, xMax] of its parent's width from its anchors (0: left edge, 1: right
// edge) plus offsets, and the parent's height less `inset` at top and bottom.
Engine::GameObject* NodeDefaultChatInputField(const char* name, Engine::Transform* parent, float anchorMin,
                                              float offsetMin, float anchorMax, float offsetMax, float inset) {
    // Equal anchors give a fixed width: anchor 0 with offsets 100 and 180 is 80 wide in any
    // parent. Anchors 0 and 1 with offsets 190 and -190 stretch instead, from 190 to 810 in a
    // parent 1000 wide.
    auto* go = Engine::GameObject::CreateUI(name, parent);
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->SetAnchorMin({anchorMin, 0});
    rect->SetAnchorMax({anchorMax, 1});
    rect->SetOffsetMin({offsetMin, inset});
    rect->SetOffsetMax({offsetMax, -inset});
    return go;
}

Engine::Button* ButtonDefaultChatInputField(const char* name, Engine::Transform* parent, float anchor, float offsetMin,
                                            float offsetMax, std::shared_ptr<Engine::Sprite> icon) {
    auto* go = NodeDefaultChatInputField(name, parent, anchor, offsetMin, anchor, offsetMax, 10);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetPreserveAspect(true);
    image->SetSprite(std::move(icon));
    return go->AddComponent<Engine::Button>();
}

// A surrogate pair counts once, so "a" followed by an emoji outside the basic plane is three units
// but two code points. A surrogate without its partner counts as one.
int CodePointCountDefaultChatInputField(std::u16string_view text16) {
    int count = 0;
    for (std::size_t i = 0; i < text16.size(); ++i) {
        ++count;
        if (Engine::IsHighSurrogate(text16[i]) && i + 1 < text16.size() && Engine::IsLowSurrogate(text16[i + 1])) ++i;
    }
    return count;
}

}  // namespace

// Returns the longest run of whole text elements from the start that fits. For "a", then "e" with
// a combining accent, then "b", and a limit of 2, "a" brings the count to 1 and the accented
// letter to 3, so only "a" is kept. The loop stops there, although "b" alone would have fitted, so
// the result is a true beginning of the text.
std::string DefaultChatInputFieldComponent::CutToCodePoints(const std::string& text, std::int32_t maxCodePoints) {
    // Zero means no room here, whereas a characterLimit_ of 0 means no limit; callers test for
    // that before cutting.
    if (maxCodePoints <= 0) return {};
    const std::u16string text16 = Engine::ToUtf16(text);
    const std::vector<int> boundaries = Engine::TextElementBoundaries(text);
    int kept = 0;
    int count = 0;
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        const std::u16string_view element(text16.data() + boundaries[i - 1],
                                          static_cast<std::size_t>(boundaries[i] - boundaries[i - 1]));
        count += CodePointCountDefaultChatInputField(element);
        if (count > maxCodePoints) break;
        kept = boundaries[i];
    }
    return Engine::ToUtf8(std::u16string_view(text16.data(), static_cast<std::size_t>(kept)));
}

// Shortens what the edit inserted instead of the end of the text. With "abcd" accepted, a limit of
// 5 and "XYZ" pasted in the middle, the new text is "abXYZcd": prefix and suffix are 2 each, head
// is 2 and tail is 5. Room is 5 - 2 - 2 = 1, so the result is "abXcd".
std::string DefaultChatInputFieldComponent::WithinLimit(const std::string& text) const {
    const std::u16string before = Engine::ToUtf16(acceptedText_);
    const std::u16string after = Engine::ToUtf16(text);
    const std::vector<int> boundaries = Engine::TextElementBoundaries(text);
    // What the edit kept at the start and at the end, on element boundaries of the new text.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    // The suffix may use only what the prefix left over, so no unit is counted on both sides.
    // Going from "aa" to "aaa", the prefix takes 2 and the suffix 0, which makes the last "a" the
    // inserted one.
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Head is rounded down and tail up to an element boundary, so an element the edit only partly
    // changed belongs wholly to the inserted part and is never split.
    int head = 0;
    int tail = static_cast<int>(after.size());
    for (const int boundary : boundaries) {
        if (boundary <= static_cast<int>(prefix)) head = boundary;
        if (boundary >= static_cast<int>(after.size() - suffix)) {
            tail = boundary;
            break;
        }
    }
    // Keeps tail - head from being negative, which the cast to size_t below would turn into a huge
    // length.
    if (tail < head) tail = head;
    const std::u16string_view head16(after.data(), static_cast<std::size_t>(head));
    const std::u16string_view added16(after.data() + head, static_cast<std::size_t>(tail - head));
    const std::u16string_view tail16(after.data() + tail, after.size() - static_cast<std::size_t>(tail));
    const int room =
        characterLimit_ - CodePointCountDefaultChatInputField(head16) - CodePointCountDefaultChatInputField(tail16);
    // The kept parts alone are over the limit (a text set from outside): the start of it is kept.
    if (room < 0) return CutToCodePoints(text, characterLimit_);
    // The three parts together stay within the limit, as does the cut above, so setting the result
    // passes the listener's test and does not come back here.
    return Engine::ToUtf8(head16) + CutToCodePoints(Engine::ToUtf8(added16), room) + Engine::ToUtf8(tail16);
}

// Any text makes the button send, whatever the mode; the mode decides only for an empty field.
// TextOnly, like a value outside the enumeration, ends in SendDisabled.
DefaultChatInputFieldComponent::RightButtonStatus DefaultChatInputFieldComponent::StatusFor(ChatInputFieldMode mode,
                                                                                            bool textEmpty) {
    if (!textEmpty) return Status::Send;
    switch (mode) {
        case ChatInputFieldMode::TextAndVoice: return Status::Voice;
        case ChatInputFieldMode::TextAndVoiceDisabled: return Status::VoiceDisabled;
        case ChatInputFieldMode::TextOnly: break;
    }
    return Status::SendDisabled;
}

void DefaultChatInputFieldComponent::Setup(const std::optional<std::vector<std::uint8_t>>& thumbnail, bool showPlusMenu,
                                           ChatInputFieldMode mode, std::int32_t characterLimit) {
    mode_ = mode;
    // The thumbnail's parent node is built hidden and is shown only once the bytes have decoded,
    // so bad data leaves no empty frame.
    if (thumbnail && thumbnailImage) {
        auto texture = Engine::Texture2D::Create(2, 2);
        if (texture->LoadImage(*thumbnail)) {
            thumbnailTexture_ = texture;
            thumbnailSprite_ = WholeSpriteDefaultChatInputField(std::move(texture));
            thumbnailImage->SetSprite(thumbnailSprite_);
            if (auto* parent = thumbnailImage->transform()->parent()) parent->gameObject()->SetActive(true);
        }
    }
    if (plusButton) plusButton->gameObject()->SetActive(showPlusMenu);
    // A negative limit becomes 0, which switches off the cutting by code points.
    characterLimit_ = std::max<std::int32_t>(0, characterLimit);
    // The field itself counts 16-bit units: at two units a code point it never cuts a text within
    // the limit, and the cut by code points is made here.
    if (input) {
        acceptedText_.clear();
        // Doubled in 64 bits because the product can exceed an int: a limit of 1500000000 gives
        // 3000000000, which is then capped at 2147483647.
        const std::int64_t units = 2 * static_cast<std::int64_t>(characterLimit_);
        input->SetCharacterLimit(static_cast<int>(std::min<std::int64_t>(units, std::numeric_limits<int>::max())));
        if (characterLimit_ > 0 && CodePointCountDefaultChatInputField(Engine::ToUtf16(input->text())) > characterLimit_)
            input->SetText(CutToCodePoints(input->text(), characterLimit_));
        // Read back from the field, so the next edit is compared with what the field really holds.
        acceptedText_ = input->text();
    }
    // Comes after the text was adjusted, so on the first setup no listener sees that change; the
    // status is therefore refreshed by hand below.
    Wire();
    UpdateStatus();
}

void DefaultChatInputFieldComponent::Wire() {
    // A second Setup must not add the listeners again, or each click would be reported twice. They
    // look up actions_ when they run, so replacing or clearing the actions needs no new wiring.
    if (wired_) return;
    wired_ = true;
    // Each action is copied before it runs: it may clear the actions or dispose the bar.
    if (plusButton)
        plusButton->onClick().AddListener([this] {
            if (auto plus = actions_.plus) plus();
        });
    if (stampButton)
        stampButton->onClick().AddListener([this] {
            if (auto stamp = actions_.stamp) stamp();
        });
    if (rightButton) rightButton->onClick().AddListener([this] { OnRightButton(); });
    if (input)
        input->onValueChanged().AddListener([this](const std::string& text) {
            if (characterLimit_ > 0 && CodePointCountDefaultChatInputField(Engine::ToUtf16(text)) > characterLimit_) {
                // Setting the cut text reports it in turn; the text over the limit is never reported.
                input->SetText(WithinLimit(text));
                return;
            }
            // Becomes the baseline that WithinLimit compares the next edit with. It and the button
            // are brought up to date before the action runs, since the action may dispose the bar.
            acceptedText_ = text;
            UpdateStatus();
            const std::string edited = text;
            if (auto textEdited = actions_.textEdited) textEdited(edited);
        });
}

// The status is set even when there is no image to show it, because OnRightButton acts on it. A
// missing input counts as empty text.
void DefaultChatInputFieldComponent::UpdateStatus() {
    status_ = StatusFor(mode_, !input || input->text().empty());
    if (!rightButtonImage) return;
    switch (status_) {
        case Status::Voice: rightButtonImage->SetSprite(voiceIcon); break;
        case Status::VoiceDisabled: rightButtonImage->SetSprite(voiceDisabledIcon); break;
        case Status::Send: rightButtonImage->SetSprite(sendIcon); break;
        case Status::SendDisabled: rightButtonImage->SetSprite(sendDisabledIcon); break;
    }
}

void DefaultChatInputFieldComponent::OnRightButton() {
    switch (status_) {
        case Status::Send: {
            const std::string text = input ? input->text() : std::string();
            // The send action may destroy this component, so the reference is tested before the
            // input member is touched again.
            const Engine::ObjectRef<DefaultChatInputFieldComponent> self(this);
            if (auto send = actions_.send) send(text);
            // Clearing goes through the change listener: after the send, an edit to the empty text
            // is reported and the button returns to its empty-field role.
            if (self && input) input->SetText("");
            break;
        }
        case Status::Voice:
            if (auto voice = actions_.voice) voice();
            break;
        case Status::VoiceDisabled:
            if (auto voiceDisabled = actions_.voiceDisabled) voiceDisabled();
            break;
        case Status::SendDisabled: break;
    }
}

void DefaultChatInputFieldComponent::LateUpdate() {
    // Selecting the input refreshes the right button.
    const bool focused = input && input->isFocused();
    // Compares with the previous frame, so the refresh happens once when focus is gained and not
    // on each frame.
    if (focused && !wasFocused_) UpdateStatus();
    wasFocused_ = focused;
}

void DefaultChatInputFieldComponent::OnDestroy() {
    actions_ = {};
    // The image lets go of the sprite before the sprite and its texture are released.
    if (thumbnailImage) thumbnailImage->SetSprite(nullptr);
    thumbnailSprite_.reset();
    thumbnailTexture_.reset();
}

// In a root 1000 wide the thumbnail spans 10 to 90, plus 100 to 180, the input 190 to 810, stamp
// 820 to 900 and the right button 910 to 990. The outer parts keep their width and the input takes
// the remainder, the root's width less 380. Hiding the thumbnail or the plus button leaves its
// place empty, as the input's offsets are fixed.
Engine::GameObject* DefaultChatInputFieldComponent::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("DefaultChatInputField", parent);
    auto* rootRect = static_cast<Engine::RectTransform*>(root->transform());
    rootRect->SetAnchorMin({0, 0});
    rootRect->SetAnchorMax({1, 1});
    rootRect->SetOffsetMin({0, 0});
    rootRect->SetOffsetMax({0, 0});
    root->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.95f, 0.95f, 0.95f, 1));
    auto* component = root->AddComponent<DefaultChatInputFieldComponent>();

    component->voiceIcon = IconDefaultChatInputField("InputPlugin/icon_voice_solid");
    component->voiceDisabledIcon = IconDefaultChatInputField("InputPlugin/icon_voice_not");
    component->sendIcon = IconDefaultChatInputField("InputPlugin/icon_send");
    component->sendDisabledIcon = IconDefaultChatInputField("InputPlugin/icon_send-1");

    auto* thumbnailRoot = NodeDefaultChatInputField("Thumbnail", root->transform(), 0, 10, 0, 90, 10);
    auto* thumbnailObject = NodeDefaultChatInputField("Image", thumbnailRoot->transform(), 0, 0, 1, 0, 0);
    component->thumbnailImage = thumbnailObject->AddComponent<Engine::Image>();
    component->thumbnailImage->SetPreserveAspect(true);
    thumbnailRoot->SetActive(false);

    component->plusButton = ButtonDefaultChatInputField("Plus", root->transform(), 0, 100, 180,
                                                        IconDefaultChatInputField("InputPlugin/icon_plusmenu"));
    // Stays hidden until Setup is told to show the plus menu.
    component->plusButton->gameObject()->SetActive(false);

    auto* inputObject = NodeDefaultChatInputField("Input", root->transform(), 0, 190, 1, -190, 10);
    inputObject->AddComponent<Engine::Image>()->SetColor(Engine::Color::white());
    auto makeText = [&](const char* name) {
        auto* go = NodeDefaultChatInputField(name, inputObject->transform(), 0, 10, 1, -10, 0);
        auto* text = go->AddComponent<Engine::Text>();
        text->SetFontSize(28);
        text->SetAlignment(Engine::TextAnchor::MiddleLeft);
        // Neither label takes pointer hits, so a click on the text goes to the input behind it.
        text->SetRaycastTarget(false);
        return text;
    };
    Engine::Text* placeHolder = makeText("Placeholder");
    placeHolder->SetColor(Engine::Color(0.5f, 0.5f, 0.5f, 1));
    Engine::Text* text = makeText("Text");
    text->SetColor(Engine::Color::black());
    component->input = inputObject->AddComponent<Engine::InputField>();
    component->input->SetTextComponent(text);
    component->input->SetPlaceholder(placeHolder);
    // Return adds a line here, so a message is sent only through the right button.
    component->input->SetLineType(Engine::InputField::LineType::MultiLineNewline);

    component->stampButton = ButtonDefaultChatInputField("Stamp", root->transform(), 1, -180, -100,
                                                         IconDefaultChatInputField("InputPlugin/icon_stamp"));
    // Built without an icon, as its picture depends on the status. UpdateStatus below supplies it
    // and so has to follow the assignment of the input and of rightButtonImage.
    component->rightButton = ButtonDefaultChatInputField("Right", root->transform(), 1, -90, -10, nullptr);
    component->rightButtonImage = component->rightButton->GetComponent<Engine::Image>();
    component->UpdateStatus();
    return root;
}

void DefaultChatInputFieldComponent::RegisterTemplate() {
    // The fallback calls this before every load, so the test keeps the path from being registered
    // again.
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Brivel::Input
