#include "app/ui/deco/Balloon.h"

#include "app/coord/Define.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/TextExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"

namespace Tamsine {

bool Balloon::IsCustomColor(Engine::Color color) { return !(color == Engine::Color(0, 0, 0, 0)); }

void Balloon::Awake() {
    if (Engine::RectTransform* rect = textRect.Get()) defaultPos_ = rect->localPosition();
    if (Engine::RectTransform* field = textField.Get()) field->gameObject()->SetActive(false);
}

void Balloon::Setup(const std::string& value, Engine::Vector2 textRectSize, Engine::Vector2 textPosition,
                    Engine::Color customTextColor, Coord::TextSize textSize, HAlign textAlign, bool isFlip) {
    if (Engine::RectTransform* rect = textRect.Get()) {
        Engine::RectTransform* field = textField.Get();
        if (textRectSize.x > 0 && textRectSize.y > 0) {
            rect->SetSizeDelta(textRectSize);
            textHeight_ = rect->rect().height();
            if (field) field->SetSizeDelta({textRectSize.x + TextFieldExtraWidth, textRectSize.y});
        }
        const Engine::Vector3 at(defaultPos_.x + textPosition.x, defaultPos_.y + textPosition.y,
                                 rect->localPosition().z);
        rect->SetLocalPosition(at);
        if (field) field->SetLocalPosition(at);
    }
    UpdateText(value, customTextColor, textSize, textAlign, isFlip);
}

void Balloon::UpdateText(const std::string& value, Engine::Color customTextColor, Coord::TextSize textSize,
                         HAlign textAlign, bool isFlip) {
    if (Brivel::UI::NativeText* label = text.Get()) {
        if (IsCustomColor(customTextColor)) label->SetColor(customTextColor);
        label->SetFontSize(Coord::Define::FontSize(textSize));
        switch (textAlign) {
        case HAlign::Left:
            label->SetAlignment(Engine::TextAnchor::MiddleLeft);
            break;
        case HAlign::Right:
            label->SetAlignment(Engine::TextAnchor::MiddleRight);
            break;
        default:
            label->SetAlignment(Engine::TextAnchor::MiddleCenter);
            break;
        }
        // Users write these words; tags in them are text.
        label->SetSupportRichText(false);
        // Through the empty text, so the native side draws it anew.
        label->SetText("");
        label->SetText(value);
        TextExtension::DecreaseTextWithinHeight(label, textHeight_, "");
    }
    if (UI::UIFlip* flip = uiFlip.Get()) flip->SetHorizontal(isFlip);
}

void Balloon::ShowTextField(bool show) {
    if (Engine::RectTransform* field = textField.Get()) field->gameObject()->SetActive(show);
}

}  // namespace Tamsine
