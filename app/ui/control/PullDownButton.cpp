/*
 * Keeps the parts of a button in step: clicks of the inner button go into one stream, a text goes
 * to both kinds of label, and the background colour follows the interactable flag. Parts are
 * looked up at the time of use, and a missing one is skipped.
 */
#include "app/ui/control/PullDownButton.h"

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

void PullDownButton::Awake() {
    if (ExButton* own = button.Get()) own->onClick().AddListener([this] { click_.OnNext({}); });
    PaintBackground(true);
}

void PullDownButton::PaintBackground(bool isInteractable) {
    ExButton* own = button.Get();
    ExImage* background = own ? own->gameObject()->GetComponent<ExImage>() : nullptr;
    if (background) background->SetColor(isInteractable ? defaultColorProperty.Color() : lockColorProperty.Color());
}

void PullDownButton::SetIcon(IconType type) {
    iconType = type;
    ExImage* image = icon.Get();
    if (!image) return;
    Engine::Transform* parent = image->transform()->parent();
    // The icon's parent is switched rather than the image, so whatever else sits under that parent
    // disappears with it. An icon without a parent is switched itself.
    Engine::GameObject* holder = parent ? parent->gameObject() : image->gameObject();
    for (const IconSpriteData& data : iconSpriteDataList) {
        if (data.iconType != type) continue;
        image->SetSprite(data.sprite);
        holder->SetActive(true);
        return;
    }
    // Reached when the list has no entry for the type; the previous sprite stays set but hidden.
    holder->SetActive(false);
}

void PullDownButton::HideIcon(bool isHide) {
    // Acts on the image object itself while SetIcon switches its parent, so with a parent the icon
    // is visible only when both are active.
    if (ExImage* image = icon.Get()) image->gameObject()->SetActive(isHide);
}

void PullDownButton::SetText(const std::string& text) {
    if (ExTmpText* plain = label.Get()) plain->SetText(text);
    if (Brivel::UI::NativeText* native = nativeLabel.Get()) native->SetText(text);
}

void PullDownButton::ShowNativeText(bool isShow) {
    Brivel::UI::NativeText* native = nativeLabel.Get();
    if (!native) return;
    native->gameObject()->SetActive(isShow);
    ExButton* own = button.Get();
    auto* rect = own ? dynamic_cast<Engine::RectTransform*>(own->transform()) : nullptr;
    if (rect) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void PullDownButton::SetInteractable(bool isInteractable) {
    if (ExButton* own = button.Get()) own->SetInteractable(isInteractable);
    PaintBackground(isInteractable);
}

}  // namespace Tamsine::UI
