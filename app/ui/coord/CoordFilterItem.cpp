/*
 * Shows one choice of the filter panel: a label, a base colour, an icon or rendered picture, and a
 * frame when selected. Setup gives it an id and makes it tappable; the list and the panel then set
 * its thumbnail, mark and availability from outside. A tap only reports, and leaves the marking to
 * the subscriber.
 */
#include "app/ui/coord/CoordFilterItem.h"

#include <string>

#include "app/asset/IconSize.h"
#include "app/asset/IconType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {
// What a cell reads when its filter cannot be used: the picture stays as it is.
constexpr const char* UnavailableLabel = "オリジナル";
}  // namespace

void CoordFilterItem::Setup(const std::string& id, const std::string& labelText) {
    filterId = id;
    if (ExTmpText* text = label.Get()) text->SetText(labelText);
    Engine::Color color = defaultColor;
    // The first entry with the id wins, and an id without an entry keeps the default colour.
    for (const IdColor& entry : idData) {
        if (entry.Id != id) continue;
        color = entry.color;
        break;
    }
    if (ExImage* image = baseImage.Get()) image->SetColor(color);
    // The listener is added once per cell. A second Setup would otherwise add another, and one tap
    // would report twice.
    if (ExButton* tap = button.Get(); tap && !buttonWired) {
        buttonWired = true;
        tap->onClick().AddListener([this] {
            // Checked at the time of the tap, so the flag holds even if the click arrives while
            // the button is not interactable.
            if (selectable) selectSubject.OnNext({});
        });
    }
    SetSelectable(true);
}

void CoordFilterItem::SetOn(bool on) {
    if (Engine::GameObject* go = frame.Get()) go->SetActive(on);
}

// The icon shows only once it was given one; an empty icon would draw as a plain block.
void CoordFilterItem::SetIcon(const std::shared_ptr<Engine::Sprite>& sprite) {
    ExImage* image = iconImage.Get();
    if (!image) return;
    image->gameObject()->SetActive(sprite != nullptr);
    image->SetSprite(sprite);
}

void CoordFilterItem::SetIconById(const std::string& id) {
    ExImage* image = iconImage.Get();
    if (!image) return;
    // The icon object is switched on before loading, and the load is not waited for.
    image->gameObject()->SetActive(true);
    image->SetIconAsync(IconType::PostFilter, IconSize::S, id, false).Forget();
}

void CoordFilterItem::SetPicture(const std::shared_ptr<Engine::Texture2D>& texture) {
    ExRawImage* picture = pictureImage.Get();
    if (!picture) return;
    picture->SetTexture(texture);
    // A null texture hides the picture, which is how SetUnavailable removes it.
    picture->gameObject()->SetActive(texture != nullptr);
}

void CoordFilterItem::SetUnavailable() {
    SetPicture(nullptr);
    // Replaces the label given to Setup; only another Setup brings a filter name back.
    if (ExTmpText* text = label.Get()) text->SetText(UnavailableLabel);
    SetSelectable(false);
}

void CoordFilterItem::SetSelectable(bool value) {
    // Flag and button change together, so the look of the button matches what a tap does.
    selectable = value;
    if (ExButton* tap = button.Get()) tap->SetInteractable(value);
}

bool CoordFilterItem::IsOn() const {
    const Engine::GameObject* go = frame.Get();
    return go && go->activeSelf();
}

std::string CoordFilterItem::LabelText() const {
    const ExTmpText* text = label.Get();
    return text ? text->text() : std::string();
}

Engine::Color CoordFilterItem::BaseColor() const {
    const ExImage* image = baseImage.Get();
    // Without a base image this gives the default colour, not the one Setup picked.
    return image ? image->color() : defaultColor;
}

bool CoordFilterItem::HasPicture() const {
    const ExRawImage* picture = pictureImage.Get();
    // Needs a texture as well as an active object, since a template may leave the object active
    // with nothing in it.
    return picture && picture->gameObject()->activeSelf() && picture->texture();
}

void CoordFilterItem::Press() { CoordViewBase::PressAsFinger(button.Get()); }

}  // namespace Tamsine::UI
