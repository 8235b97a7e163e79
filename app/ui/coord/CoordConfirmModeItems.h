#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/coord/DecoItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Brivel::UI {
class NativeText;
}

namespace Engine {
class GameObject;
class Image;
class RawImage;
class Texture;
}  // namespace Engine

namespace Tamsine {
class BalloonSpriteHolder;
class Dragger;
class SwiperItem;
}  // namespace Tamsine

namespace Tamsine::UI {

class ExButton;

// One avatar's row of the finish mode panel: its thumbnail, a selection mark, a lock that takes
// the avatar's frame out of touch, and a mark for another user's avatar.
class CoordConfirmAvatarItem final : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> selector;
    Engine::ObjectRef<ExButton> selectBtn;
    Engine::ObjectRef<Engine::RawImage> icon;
    Engine::ObjectRef<ExButton> lockBtn;
    Engine::ObjectRef<Engine::GameObject> lockIcon, unlockIcon, mixIcon;
    Engine::ObjectRef<SwiperItem> swiperItem;

    CoordConfirmAvatarItem();
    ~CoordConfirmAvatarItem() override;

    // Taps on the row; none while it is locked.
    Engine::Rx::Observable<Engine::Rx::Unit> SelectObservable() const { return selectSubject; }
    bool IsLocked() const { return isLocked; }
    void SetIsLocked(bool locked);
    void Setup(Dragger* frame);
    Dragger* Frame() const { return dragger.Get(); }
    // A null texture keeps the old icon.
    void SetIcon(std::shared_ptr<Engine::Texture> tex);
    void SetMixIcon(bool isShow);
    void OnSelect(bool isSelect);
    bool IsSelected() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLockTapped();
    void ShowLock();

    Engine::Rx::Subject<Engine::Rx::Unit> selectSubject;
    bool isLocked = false;
    Engine::ObjectRef<Dragger> dragger;
};

// One decoration's row of the finish mode panel: a GIF sticker's still, or the text of a text,
// hashtag or balloon cut to the row's height, a type mark, a selection mark and a lock. It keeps
// the decoration's id and what it shows, never the record: the model's storage moves as it grows.
class CoordConfirmDecoItem final : public Engine::MonoBehaviour {
public:
    static constexpr const char* Ellipsis = "...";
    // A decoration's record by id, or null once it is gone; valid only until the model next changes.
    using RecordLookup = std::function<Coord::DecoItem*(const std::string&)>;

    // Set by the template.
    Engine::ObjectRef<Engine::GameObject> selector;
    Engine::ObjectRef<ExButton> selectBtn;
    Engine::ObjectRef<Engine::Image> icon;
    Engine::ObjectRef<Brivel::UI::NativeText> text;
    Engine::ObjectRef<ExButton> lockBtn;
    Engine::ObjectRef<Engine::GameObject> lockIcon, unlockIcon, markText, markHashTag, markBalloon;
    Engine::ObjectRef<SwiperItem> swiperItem;
    float maxTextHeight = 50;
    std::shared_ptr<const BalloonSpriteHolder> balloonSpriteHolder;

    CoordConfirmDecoItem();
    ~CoordConfirmDecoItem() override;

    // Clicks of the row.
    Engine::Rx::Observable<Engine::Rx::Unit> SelectObservable() const { return selectSubject; }
    // The record's id, after a tap on the lock flipped its lock flag; none when the record is gone.
    Engine::Rx::Observable<std::string> LockObservable() const { return lockSubject; }
    // The record's id; "" before Setup.
    const std::string& Id() const { return id; }
    // What the row shows.
    Coord::DecoType Kind() const { return kind; }
    const std::string& Value() const { return value; }
    const std::string& IconUrl() const { return iconUrl; }
    bool IsLocked() const { return isLocked; }
    // The record as the model holds it now, or null once it is gone.
    Coord::DecoItem* CurrentItem() const;
    // Copies what the row shows from `deco`; every later use finds the record through `lookup`.
    void Setup(const Coord::DecoItem& deco, RecordLookup lookup);
    void UpdateText(const std::string& shown);
    void OnSelect(bool isSelect);
    bool IsSelected() const;
    // Subscriptions that end with the row.
    Engine::CompositeDisposable& Lifetime() { return lifetime; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLockTapped();
    void ShowLock(bool locked);
    void ShowStickerStill(const Engine::GameObject* sticker);

    Engine::Rx::Subject<Engine::Rx::Unit> selectSubject;
    Engine::Rx::Subject<std::string> lockSubject;
    RecordLookup lookup;
    std::string id;
    Coord::DecoType kind = Coord::DecoType::None;
    std::string value;
    std::string iconUrl;
    bool isLocked = false;
    Engine::CompositeDisposable lifetime;
    Engine::Disposable stillWait;
};

}  // namespace Tamsine::UI
