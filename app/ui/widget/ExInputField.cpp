/*
 * Keeps text typed into the base input field within a line and a character limit. The base's
 * change event enters OnValueChange, which trims the value, writes it back and then raises this
 * class's own events. The setters hold the limits as fields that TrimText reads on the next
 * change, and pass the base a limit that includes the tolerance.
 */
#include "app/ui/widget/ExInputField.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Utf16.h"
#include "engine/input/TouchScreenKeyboard.h"

namespace Tamsine::UI {

ExInputField::ExInputField() = default;
ExInputField::~ExInputField() = default;

void ExInputField::Awake() {
    Engine::InputField::Awake();
    Engine::InputField::SetCharacterLimit(0);
    // The base's event has to be named in full, because this class hides it with an event of the
    // same name that carries the trimmed text.
    Engine::InputField::onValueChanged().AddListener([this](const std::string& value) { OnValueChange(value); });
}

// A limit of 10 with a tolerance of 5 gives 15.
std::int32_t ExInputField::OwnLimit() const {
    // Without a limit of its own the tolerance limits nothing either.
    return limitField_ >= 1 ? limitField_ + limitBufferField_ : 0;
}

void ExInputField::SetCharacterLimit(std::int32_t value) {
    limitField_ = value;
    Engine::InputField::SetCharacterLimit(OwnLimit());
}

void ExInputField::SetCharacterLimitBuffer(std::int32_t value) {
    limitBufferField_ = std::max(value, 0);
    Engine::InputField::SetCharacterLimit(OwnLimit());
    if (value < 1) {
        if (Engine::TouchScreenKeyboard* keyboard = touchScreenKeyboard(); keyboard && keyboard->active())
            keyboard->SetCharacterLimit(0);
    }
    ForceLabelUpdate();
}

void ExInputField::SetCharacterMin(std::int32_t value) {
    // The limit must be set first: with limit 10 a minimum of 15 is stored as 10, but with limit 0
    // it is stored as 0.
    characterMinField_ = std::max(0, std::min(value, limitField_));
    ForceLabelUpdate();
}

void ExInputField::SetLineLimit(std::int32_t value) {
    lineLimitField_ = value;
    ForceLabelUpdate();
}

void ExInputField::OnValueChange(const std::string& value) {
    std::string trimmed = TrimText(value, limitField_ + limitBufferField_);
    // Writing back without notifying keeps this handler from triggering itself.
    SetTextWithoutNotify(trimmed);
    onChangedCharacter_.Invoke(ChangedCharacter{Engine::Length16(text()), characterMinField_, limitField_});
    onValueChanged_.Invoke(trimmed);
}

std::string ExInputField::TrimText(const std::string& value, std::int32_t limit) {
    std::string result = value;
    // A text of n lines has n - 1 feeds, so reaching the limit in feeds already means one line too
    // many.
    if (lineType() == LineType::MultiLineNewline && lineLimitField_ >= 1 &&
        std::count(value.begin(), value.end(), '\n') >= lineLimitField_) {
        result.clear();
        std::int32_t feeds = 0;
        for (const char c : value) {
            if (c == '\0') continue;
            // Only the surplus feeds go, not the text after them: with limit 3, "a\nb\nc\nd"
            // becomes "a\nb\ncd".
            if (c == '\n' && ++feeds >= lineLimitField_) continue;
            result += c;
        }
    }
    if (limitField_ >= 1 && Engine::Length16(result) >= limit) {
        std::vector<int> starts = Engine::TextElementBoundaries(result);
        // The last entry is the text's end, not the start of an element.
        starts.pop_back();
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] == limit) {
                result = Engine::Substring16(result, 0, limit);
                break;
            }
            if (starts[i] > limit) {
                // An element spanning the limit is dropped whole: with limit 5 and starts 0, 2, 4,
                // 6 the cut falls at 4. The first start is 0, so i is at least 1 here for a limit
                // that is not negative.
                result = Engine::Substring16(result, 0, starts[i - 1]);
                break;
            }
        }
    }
    const int length = Engine::Length16(result);
    SetSelectionAnchorPosition(std::clamp(selectionAnchorPosition(), 0, length));
    SetSelectionFocusPosition(std::clamp(selectionFocusPosition(), 0, length));
    return result;
}

void ExInputField::OnPointerClick(Engine::PointerEventData& eventData) {
    Engine::InputField::OnPointerClick(eventData);
    onSelected_.Invoke(true);
}

void ExInputField::OnDeselect(Engine::BaseEventData& eventData) {
    Engine::InputField::OnDeselect(eventData);
    onSelected_.Invoke(false);
}

}  // namespace Tamsine::UI
