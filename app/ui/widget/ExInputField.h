#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/UIEvent.h"

namespace Tamsine::UI {

// The app's input field: a character limit counted in text elements with a tolerance beyond it, a
// minimum reported to listeners, a line limit for new-line fields, and its own events carrying the
// trimmed text, the selection and the length. Lengths count 16-bit units. Main thread.
class ExInputField : public Engine::InputField {
public:
    struct ChangedCharacter {
        std::int32_t current = 0;
        std::int32_t min = 0;
        std::int32_t limit = 0;
        bool operator==(const ChangedCharacter&) const = default;
    };

    ExInputField();
    ~ExInputField() override;

    // 0 or less: no limit.
    std::int32_t characterLimit() const { return limitField_; }
    void SetCharacterLimit(std::int32_t value);
    // Never negative.
    std::int32_t characterLimitBuffer() const { return limitBufferField_; }
    void SetCharacterLimitBuffer(std::int32_t value);
    // Between 0 and the limit.
    std::int32_t characterMin() const { return characterMinField_; }
    void SetCharacterMin(std::int32_t value);
    // 0 or less: no limit.
    std::int32_t lineLimit() const { return lineLimitField_; }
    void SetLineLimit(std::int32_t value);

    // The trimmed text after each change.
    Engine::UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    // True when the field is clicked, false when it loses the selection.
    Engine::UIEvent<bool>& onSelected() { return onSelected_; }
    Engine::UIEvent<const ChangedCharacter&>& onChangedCharacter() { return onChangedCharacter_; }

    // The value with at most lineLimit lines (new-line fields only) and, with a character limit,
    // cut before the first text element that would start past `limit` units; the caret and the
    // selection are kept inside the result.
    std::string TrimText(const std::string& value, std::int32_t limit);

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnDeselect(Engine::BaseEventData& eventData) override;

protected:
    void Awake() override;

private:
    void OnValueChange(const std::string& value);
    std::int32_t OwnLimit() const;

    std::int32_t limitField_ = 0;
    std::int32_t limitBufferField_ = 0;
    std::int32_t characterMinField_ = 0;
    std::int32_t lineLimitField_ = 0;
    Engine::UIEvent<const std::string&> onValueChanged_;
    Engine::UIEvent<bool> onSelected_;
    Engine::UIEvent<const ChangedCharacter&> onChangedCharacter_;
};

}  // namespace Tamsine::UI
