/*
 * Shows one row per avatar or decoration, passes its taps on through subjects and carries its
 * lock. An avatar row holds its own lock state and switches the linked frame, while a decoration
 * row writes the lock to the record it looks up by id and keeps a copy for display. Setup fills a
 * row before use, and click listeners reach the row through an object reference, so they do
 * nothing once it is destroyed.
 */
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

// These kinds show their value as text in the row; for the others the label is hidden and emptied.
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
            // The lock is read at the time of the tap, so locking or unlocking takes effect
            // without wiring the button again.
            if (CoordConfirmAvatarItem* row = self.Get(); row && !row->isLocked) row->selectSubject.OnNext({});
        });
    if (ExButton* button = lockBtn.Get())
        button->onClick().AddListener([self] {
            if (CoordConfirmAvatarItem* row = self.Get()) row->OnLockTapped();
        });
}

// Completes the stream, so subscribers learn that no more taps will come.
void CoordConfirmAvatarItem::OnDestroy() { selectSubject.OnCompleted(); }

void CoordConfirmAvatarItem::Setup(Dragger* frame) {
    dragger = Engine::ObjectRef<Dragger>(frame);
    ShowLock();
}

// Changes the row's state and icons only. Unlike a tap on the lock, it does not enable or disable
// the frame, so the caller has to do that where needed.
void CoordConfirmAvatarItem::SetIsLocked(bool locked) {
    isLocked = locked;
    ShowLock();
}

void CoordConfirmAvatarItem::OnLockTapped() {
    isLocked = !isLocked;
    ShowLock();
    // The frame's enabled state is the reverse of the lock: the first tap sets `isLocked` to true
    // and passes false here. Without a live frame the lock still changes in the row.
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
// The mark object itself is the state; there is no separate flag, and a row without one reads as
// not selected.
bool CoordConfirmAvatarItem::IsSelected() const { return selector && selector->activeSelf(); }

// ---- decoration row

CoordConfirmDecoItem::CoordConfirmDecoItem() = default;
CoordConfirmDecoItem::~CoordConfirmDecoItem() = default;

void CoordConfirmDecoItem::Awake() {
    Engine::ObjectRef<CoordConfirmDecoItem> self(this);
    if (ExButton* button = selectBtn.Get())
        button->onClick().AddListener([self] {
            // Unlike an avatar row, a locked decoration still reports its taps.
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
    // From here CurrentItem() gives null, so the row no longer reaches into the model.
    lookup = nullptr;
}

// Both checks come before the call: invoking an empty std::function throws, and a row before Setup
// has neither a lookup nor an id. Do not store the result, since it points into the model's
// storage.
Coord::DecoItem* CoordConfirmDecoItem::CurrentItem() const { return lookup && !id.empty() ? lookup(id) : nullptr; }

void CoordConfirmDecoItem::Setup(const Coord::DecoItem& deco, RecordLookup recordLookup) {
    lookup = std::move(recordLookup);
    id = deco.Id;
    kind = deco.DecoType;
    iconUrl = kind == Coord::DecoType::Giphy ? deco.Value.value_or(std::string()) : std::string();
    isLocked = deco.IsLocked;
    if (Engine::Image* image = icon.Get()) image->gameObject()->SetActive(kind == Coord::DecoType::Giphy);
    if (Brivel::UI::NativeText* label = text.Get()) label->gameObject()->SetActive(HasTextOfModeItems(kind));
    // Runs for the kinds without text too, with an empty string, so a row set up again does not
    // keep its former text.
    UpdateText(HasTextOfModeItems(kind) && deco.Value ? *deco.Value : std::string());
    ShowLock(isLocked);
    ShowOfModeItems(markText, kind == Coord::DecoType::Text);
    ShowOfModeItems(markHashTag, kind == Coord::DecoType::HashTag);
    ShowOfModeItems(markBalloon, kind == Coord::DecoType::Balloon);
    // Ends a wait begun by an earlier Setup; otherwise that sticker's picture could arrive late
    // and replace the new one.
    stillWait.Dispose();
    if (kind == Coord::DecoType::Giphy) {
        ShowStickerStill(deco.SceneObject.Get());
    } else if (kind == Coord::DecoType::Balloon && deco.BalloonKey && balloonSpriteHolder) {
        // The icon object stays hidden for balloons; the sprite is there should it be shown.
        if (const BalloonData* entry = balloonSpriteHolder->Get(*deco.BalloonKey))
            if (Engine::Image* image = icon.Get()) image->SetSprite(entry->Sprite);
    }
    gameObject()->SetActive(true);
}

// Uses the sticker's sprite at once if it has one, else waits for its load and takes it then. The
// search includes inactive children. Without a sticker object or an animated image in it, the icon
// keeps its sprite.
void CoordConfirmDecoItem::ShowStickerStill(const Engine::GameObject* sticker) {
    AnimatedImage* animated = sticker ? sticker->GetComponentInChildren<AnimatedImage>(true) : nullptr;
    if (!animated) return;
    if (auto still = animated->GetSprite()) {
        if (Engine::Image* image = icon.Get()) image->SetSprite(std::move(still));
        return;
    }
    Engine::ObjectRef<CoordConfirmDecoItem> self(this);
    Engine::ObjectRef<AnimatedImage> source(animated);
    // Held in `stillWait` so that OnDestroy or the next Setup can end it. Both ends are looked up
    // again on arrival, as the row or the sticker may be gone by then.
    stillWait = animated->OnLoaded().Subscribe([self, source](Engine::Rx::Unit) {
        CoordConfirmDecoItem* row = self.Get();
        AnimatedImage* image = source.Get();
        if (!row || !image) return;
        if (auto still = image->GetSprite()) {
            if (Engine::Image* target = row->icon.Get()) target->SetSprite(std::move(still));
        }
    });
}

// `value` keeps the full text and only the label is shortened, so Value() may be longer than what
// is seen. The label gets the full text first, because the cut to `maxTextHeight` works on what it
// holds.
void CoordConfirmDecoItem::UpdateText(const std::string& shown) {
    value = shown;
    Brivel::UI::NativeText* label = text.Get();
    if (!label) return;
    label->SetText(value);
    TextExtension::DecreaseTextWithinHeight(label, maxTextHeight, Ellipsis);
}

void CoordConfirmDecoItem::OnLockTapped() {
    // Looked up afresh for each tap. When the record is gone, the icons stay as they are and
    // nobody is notified.
    Coord::DecoItem* record = CurrentItem();
    if (!record) return;
    record->IsLocked = !record->IsLocked;
    // The record is changed first and the row copies it, so the icons follow the model even if its
    // flag had changed elsewhere since Setup. For example, a row showing unlocked over a record
    // already locked stays unlocked after the tap.
    isLocked = record->IsLocked;
    ShowLock(isLocked);
    // A copy: a listener may take the row down.
    const std::string lockedId = id;
    lockSubject.OnNext(lockedId);
}

void CoordConfirmDecoItem::ShowLock(bool locked) {
    ShowOfModeItems(lockIcon, locked);
    ShowOfModeItems(unlockIcon, !locked);
}

void CoordConfirmDecoItem::OnSelect(bool isSelect) { ShowOfModeItems(selector, isSelect); }
bool CoordConfirmDecoItem::IsSelected() const { return selector && selector->activeSelf(); }

}  // namespace Tamsine::UI
