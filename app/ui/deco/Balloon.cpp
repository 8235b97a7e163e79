#include "app/ui/deco/Balloon.h"

#include <limits>
#include <string>
#include <vector>

#include "app/coord/Define.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/UIFlip.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"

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
        label->SetText(Engine::CutAt16(value, TextStamp::MaxDrawnTextLength));
        CutToHeight(*label, textHeight_);
    }
    if (UI::UIFlip* flip = uiFlip.Get()) flip->SetHorizontal(isFlip);
}

void Balloon::CutToHeight(Brivel::UI::NativeText& label, float height) {
    const std::string full = label.text();
    // The text's own measure stops at its box when it truncates: every text would seem to fit.
    // The height a text needs is measured in the box's width with no bound below.
    const Engine::Vector2 bounds(label.GetMaxDisplaySize().x, std::numeric_limits<float>::max());
    const auto heightOf = [&](const std::string& candidate) {
        return Brivel::UI::NativeTextService::GetDisplaySize(label, candidate, bounds).y;
    };
    // A balloon never sized has no limit yet: its text is not cut away.
    if (full.empty() || !(height > 0) || heightOf(full) <= height) return;
    // Element starts, then the text's length: start[k] is the length of the first k elements.
    const std::vector<int> start = Engine::TextElementBoundaries(full);
    const auto prefix = [&](int k) { return Engine::Substring16(full, 0, start[static_cast<std::size_t>(k)]); };
    // The whole text does not fit; the empty text is the fallback.
    int lo = 0;
    int hi = static_cast<int>(start.size()) - 1;
    while (hi - lo > 1) {
        const int k = lo + (hi - lo) / 2;
        if (heightOf(prefix(k)) > height)
            hi = k;
        else
            lo = k;
    }
    label.SetText(prefix(lo));
}

void Balloon::ShowTextField(bool show) {
    if (Engine::RectTransform* field = textField.Get()) field->gameObject()->SetActive(show);
}

}  // namespace Tamsine
