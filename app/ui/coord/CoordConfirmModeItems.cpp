#include "app/ui/coord/CoordConfirmModeItems.h"

#include <utility>

#include "app/ui/control/ExButton.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/text/TextExtension.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

void ShowOfModeItems(const Engine::ObjectRef<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(show);
}

bool HasTextOfModeItems(Coord::DecoType type) {
    return type == Coord::DecoType::Text || type == Coord::DecoType::HashTag || type == Coord::DecoType::Balloon;
}

}  // namespace

// ---- avatar row

CoordConfirmAvatarItem::CoordConfirmAvatarItem() = default;
CoordConfirmAvatarItem::~CoordConfirmAvatarItem() = default;

void CoordConfirmAvatarItem::Awake() {
    Engine::ObjectRef<CoordConfirmAvatarItem> self(this);
    if (ExButton* button = selectBtn.Get())
        button->onClick().AddListener([self] {
            if (CoordConfirmAvatarItem* row = self.Get(); row && !row->isLocked) row->selectSubject.OnNext({});
        });
    if (ExButton* button = lockBtn.Get())
        button->onClick().AddListener([self] {
            if (CoordConfirmAvatarItem* row = self.Get()) row->OnLockTapped();
        });
}

void CoordConfirmAvatarItem::OnDestroy() { selectSubject.OnCompleted(); }

void CoordConfirmAvatarItem::Setup(Dragger* frame) {
    dragger = Engine::ObjectRef<Dragger>(frame);
    ShowLock();
}

void CoordConfirmAvatarItem::SetIsLocked(bool locked) {
    isLocked = locked;
    ShowLock();
}

void CoordConfirmAvatarItem::OnLockTapped() {
    isLocked = !isLocked;
    ShowLock();
    if (Dragger* frame = dragger.Get()) frame->SetEnable(!isLocked);
}

void CoordConfirmAvatarItem::ShowLock() {
    ShowOfModeItems(lockIcon, isLocked);
    ShowOfModeItems(unlockIcon, !isLocked);
}

void CoordConfirmAvatarItem::SetIcon(std::shared_ptr<Engine::Texture> tex) {
    if (!tex) return;
    if (Engine::RawImage* image = icon.Get()) image->SetTexture(std::move(tex));
}

void CoordConfirmAvatarItem::SetMixIcon(bool isShow) { ShowOfModeItems(mixIcon, isShow); }
void CoordConfirmAvatarItem::OnSelect(bool isSelect) { ShowOfModeItems(selector, isSelect); }
bool CoordConfirmAvatarItem::IsSelected() const { return selector && selector->activeSelf(); }

// ---- decoration row

CoordConfirmDecoItem::CoordConfirmDecoItem() = default;
CoordConfirmDecoItem::~CoordConfirmDecoItem() = default;

void CoordConfirmDecoItem::Awake() {
    Engine::ObjectRef<CoordConfirmDecoItem> self(this);
    if (ExButton* button = selectBtn.Get())
        button->onClick().AddListener([self] {
            if (CoordConfirmDecoItem* row = self.Get()) row->selectSubject.OnNext({});
        });
    if (ExButton* button = lockBtn.Get())
        button->onClick().AddListener([self] {
            if (CoordConfirmDecoItem* row = self.Get()) row->OnLockTapped();
        });
}

void CoordConfirmDecoItem::OnDestroy() {
    stillWait.Dispose();
    lifetime.Dispose();
    currentItem = nullptr;
}

void CoordConfirmDecoItem::Setup(Coord::DecoItem* deco) {
    currentItem = deco;
    id = deco ? deco->Id : std::string();
    const Coord::DecoType type = deco ? deco->DecoType : Coord::DecoType::None;
    if (Engine::Image* image = icon.Get()) image->gameObject()->SetActive(type == Coord::DecoType::Giphy);
    if (Brivel::UI::NativeText* label = text.Get()) label->gameObject()->SetActive(HasTextOfModeItems(type));
    UpdateText(HasTextOfModeItems(type) && deco->Value ? *deco->Value : std::string());
    ShowLock(deco && deco->IsLocked);
    ShowOfModeItems(markText, type == Coord::DecoType::Text);
    ShowOfModeItems(markHashTag, type == Coord::DecoType::HashTag);
    ShowOfModeItems(markBalloon, type == Coord::DecoType::Balloon);
    stillWait.Dispose();
    if (type == Coord::DecoType::Giphy) {
        ShowStickerStill();
    } else if (type == Coord::DecoType::Balloon && deco->BalloonKey && balloonSpriteHolder) {
        // The icon object stays hidden for balloons; the sprite is there should it be shown.
        if (const BalloonData* entry = balloonSpriteHolder->Get(*deco->BalloonKey))
            if (Engine::Image* image = icon.Get()) image->SetSprite(entry->Sprite);
    }
    gameObject()->SetActive(true);
}

void CoordConfirmDecoItem::ShowStickerStill() {
    Engine::GameObject* sticker = currentItem ? currentItem->SceneObject.Get() : nullptr;
    AnimatedImage* animated = sticker ? sticker->GetComponentInChildren<AnimatedImage>(true) : nullptr;
    if (!animated) return;
    if (auto still = animated->GetSprite()) {
        if (Engine::Image* image = icon.Get()) image->SetSprite(std::move(still));
        return;
    }
    Engine::ObjectRef<CoordConfirmDecoItem> self(this);
    Engine::ObjectRef<AnimatedImage> source(animated);
    stillWait = animated->OnLoaded().Subscribe([self, source](Engine::Rx::Unit) {
        CoordConfirmDecoItem* row = self.Get();
        AnimatedImage* image = source.Get();
        if (!row || !image) return;
        if (auto still = image->GetSprite()) {
            if (Engine::Image* target = row->icon.Get()) target->SetSprite(std::move(still));
        }
    });
}

void CoordConfirmDecoItem::UpdateText(const std::string& value) {
    Brivel::UI::NativeText* label = text.Get();
    if (!label) return;
    label->SetText(value);
    TextExtension::DecreaseTextWithinHeight(label, maxTextHeight, Ellipsis);
}

void CoordConfirmDecoItem::OnLockTapped() {
    if (!currentItem) return;
    currentItem->IsLocked = !currentItem->IsLocked;
    ShowLock(currentItem->IsLocked);
    lockSubject.OnNext(currentItem);
}

void CoordConfirmDecoItem::ShowLock(bool locked) {
    ShowOfModeItems(lockIcon, locked);
    ShowOfModeItems(unlockIcon, !locked);
}

void CoordConfirmDecoItem::OnSelect(bool isSelect) { ShowOfModeItems(selector, isSelect); }
bool CoordConfirmDecoItem::IsSelected() const { return selector && selector->activeSelf(); }

}  // namespace Tamsine::UI
